#pragma once

#include "unTGuiaEmpresa.h"

struct TDocumentoGuias;

#include <QString>

class QWidget;

// The printed employer guides: the guides of the listed codes, one page each with the company's
// and the bank's copy, shown in the print preview (print, PDF).
class TRelGuiaTotalizadora
{
public:
    // Opens the preview of the listed guides ordered by that guide column; false, with Mensagem,
    // when they could not be read ("0144") or none of them exists ("0178").
    bool ImprimirGuias(const TListaDadoEmpresa &lista, const QString &ordem, QWidget *pai = nullptr);

    QString Mensagem;
};

// Opens the preview of a guide printing; false, with "0178" in mensagem, when it has no page.
bool VisualizarGuias(TDocumentoGuias documento, QWidget *pai, QString &mensagem);
