/*
 * Prints worker receipts: a new document gets the receipts of the given code and keys in the given
 * order, then moves into the guide viewer.
 */
#include "UREL_Padrao_Recolhimento.h"

#include "uRelGuiaTotalizadora.h"
#include "unGuiaImpressa.h"

bool TREL_Padrao_Recolhimento::ImprimirComprovantes(const QString &codigo, const QStringList &chaves,
                                                    const QString &ordem, QWidget *pai)
{
    // Cleared first, so text from an earlier call never comes back with this one.
    Mensagem.clear();
    TDocumentoGuias documento =
        GuiasImpressas::Novo(QStringLiteral("Comprovante do Trabalhador"), QStringLiteral("comprovantes"));
    if (!GuiasImpressas::AdicionarComprovantes(documento, codigo, chaves, ordem, Mensagem))
        return false;
    return VisualizarGuias(std::move(documento), pai, Mensagem);
}
