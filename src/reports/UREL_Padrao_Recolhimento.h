#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The printed worker statements of an employer guide: one page per worker, titled as a receipt
// once the bank settled the guide and as a statement before, shown in the print preview.
class TREL_Padrao_Recolhimento
{
public:
    // Opens the preview of the statements of the guide of that code, ordered by that worker-guide
    // column; with keys (GuiasImpressas::ChaveComprovante), only those workers. False, with
    // Mensagem, when they could not be read ("0144") or there is none ("0178").
    bool ImprimirComprovantes(const QString &codigo, const QStringList &chaves, const QString &ordem,
                              QWidget *pai = nullptr);

    QString Mensagem;
};
