#pragma once

#include <QString>
#include <functional>

class QWidget;

// The open dialog of the bank's identification-key occurrence file; empty when the user gave up.
QString EscolherArquivoChaveIdentificacao(QWidget *pai);

// "Ocorrência Chave Identificação" of the load menu: the file chosen (escolher replaces the dialog
// in tests), the load behind the progress window, and what the user is told at the end: how many
// keys were stored, or why nothing was. True when the file was stored.
bool CarregarChaveIdentificacao(QWidget *pai, const std::function<QString(QWidget *)> &escolher = {});
