#pragma once

#include <QString>
#include <functional>

class QWidget;

// The open dialog of the bank's processed-guides answer: any existing file (the answer is read
// whatever its name); empty when the user gave up.
QString EscolherArquivoRetorno(QWidget *pai);

// "Guias &Processadas na NOLVA": the file chosen (escolher replaces the dialog in tests), the load
// behind the progress window, then its outcome. True when guides were stored (the tree must be
// read again: the bonds of the answer are processed).
bool CarregarRetornoGuias(QWidget *pai, const std::function<QString(QWidget *)> &escolher = {});
