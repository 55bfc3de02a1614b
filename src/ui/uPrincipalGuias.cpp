// The main window's guide command: the printed statement of a processed bond's settled guide.
#include "uPrincipal.h"

#include "UREL_Padrao_Recolhimento.h"
#include "unGuiaImpressa.h"
#include "unTGuiaTrabalhador.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

void TfrmPrincipal::ImprimirGuiaProcessada()
{
    const TRecArvore *selecionada = LinhaSelecionada();
    if (!selecionada || !selecionada->EhVinculo())
        return;
    const TChaveVinculo chave = selecionada->Chave();
    TGuiaTrabalhador guia;
    static_cast<TChaveVinculo &>(guia.Vinculo()) = chave;
    bool achou = false;
    ComCursorEspera([&] { achou = guia.LocalizarQuitada(); });
    if (!achou) {
        // No settled guide is an answer; a failed query is an error.
        const bool falhou = !guia.Mensagem.isEmpty();
        TUtilitarios::MostrarMensagem(QStringLiteral("FE") + (falhou ? guia.Mensagem : QStringLiteral("0434")),
                                      falhou ? TTipoDialogo::Erro : TTipoDialogo::Informacao);
        return;
    }
    TREL_Padrao_Recolhimento relatorio;
    if (!relatorio.ImprimirComprovantes(
            guia.CodigoBarras, {GuiasImpressas::ChaveComprovante(chave.PIS, chave.DataAdmissao, chave.Categoria)},
            QString(), this))
        TUtilitarios::MostrarMensagem(QStringLiteral("FE") + relatorio.Mensagem, TTipoDialogo::Erro);
}
