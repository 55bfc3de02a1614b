// The main window's collection commands: the opening editor of the root line and the
// simulation of the selected line.
#include "uPrincipal.h"

#include "uAbreMovimento.h"
#include "uPainelEditores.h"
#include "uSimulaMovimento.h"
#include "unMovimento.h"

#include <optional>

void TfrmPrincipal::ConectarMovimento()
{
    TfrmAbreMovimento *abertura = m_painel->AbreMovimento();
    connect(abertura, &TfrmAbreMovimento::habilitarJanela, this, [this](bool ativo) {
        // A new opening keeps its own editor usable while the rest waits.
        HabilitarJanela(ativo, true);
        if (ativo)
            AtualizarMenus();
    });
    connect(abertura, &TfrmAbreMovimento::simulacaoPedida, this,
            [this] { SimularEscopo(TMovimento::EscopoTodos, {}); });
    connect(abertura, &TfrmAbreMovimento::aberturaGravada, this, [this] { AtualizarMenus(); });
}

void TfrmPrincipal::Simular()
{
    const TRecArvore *selecionada = LinhaSelecionada();
    if (!selecionada)
        return;
    const TRecArvore linha = *selecionada;
    const int escopo = linha.Nivel == 0   ? TMovimento::EscopoTodos
                       : linha.Nivel == 1 ? TMovimento::EscopoEmpresa
                                          : TMovimento::EscopoVinculo;
    SimularEscopo(escopo, linha.Chave());
}

void TfrmPrincipal::SimularEscopo(int escopo, const TChaveVinculo &chave)
{
    const TRecArvore *selecionada = LinhaSelecionada();
    const TIdNo no = selecionada ? selecionada->No : 0;
    std::optional<TResultadoSimulacao> resultado;
    HabilitarJanela(false);
    ComCursorEspera([&] {
        TMovimento movimento;
        resultado = movimento.Simular(m_arvore, escopo, chave);
    });
    if (resultado && resultado->Exibir()) {
        TfrmSimulaMovimento janela(std::move(*resultado), this);
        janela.exec();
    }
    HabilitarJanela(true);
    // Bonds taken out of the collection change what the line allows.
    if (no != 0)
        Selecionar(no);
    AtualizarMenus();
}
