// The main window's collection commands: the opening editor of the root line and the
// simulation of the selected line.
#include "uPrincipal.h"

#include "uAbreMovimento.h"
#include "uPainelEditores.h"
#include "uProgImporta.h"
#include "uSimulaMovimento.h"
#include "unFechamento.h"
#include "unInconsistencia.h"
#include "unMovimento.h"
#include "unUtilitarios.h"

#include <optional>

// Called from CriarMenusContexto, and relies on m_painel already holding the opening editor.
void TfrmPrincipal::ConectarMovimento()
{
    TfrmAbreMovimento *abertura = m_painel->AbreMovimento();
    connect(abertura, &TfrmAbreMovimento::habilitarJanela, this, [this](bool ativo) {
        // A new opening keeps its own editor usable while the rest waits.
        HabilitarJanela(ativo, true);
        // Menus are recomputed only when the window comes back, since the opening may have changed
        // what the line allows.
        if (ativo)
            AtualizarMenus();
    });
    // An editor request simulates the whole collection with an empty key, whatever line is
    // selected.
    connect(abertura, &TfrmAbreMovimento::simulacaoPedida, this,
            [this] { SimularEscopo(TMovimento::EscopoTodos, {}); });
    connect(abertura, &TfrmAbreMovimento::aberturaGravada, this, [this] { AtualizarMenus(); });
    connect(abertura, &TfrmAbreMovimento::fechamentoPedido, this, &TfrmPrincipal::Fechar);
}

void TfrmPrincipal::Fechar()
{
    // Validation runs under the wait cursor with the window disabled. Its result decides whether
    // confirmation is asked at all.
    bool validos = false;
    HabilitarJanela(false);
    ComCursorEspera([&] {
        TMovimento movimento;
        validos = movimento.ValidarFechamento(m_arvore);
    });
    // Short-circuit: the yes/no question appears only when validation passed. A failure or a "no"
    // re-enables the window and stops here.
    if (!validos || TUtilitarios::MostrarMensagem(QStringLiteral("990404"), TTipoDialogo::Confirmacao, 0, QString(), 1,
                                                  Botao::SimNao) != Resposta::Sim) {
        HabilitarJanela(true);
        AtualizarMenus();
        return;
    }
    TGeracaoRescisorio geracao;
    TfrmProgImporta progresso(this);
    progresso.Preparar(6, QStringLiteral("Geração de arquivo TORV"),
                       {QStringLiteral("Calculando TORV"), QStringLiteral("Gravando informações na base"),
                        QStringLiteral("Selando arquivo")});
    // Executar reports success of the generation. A cancel gives false with Cancelado() true,
    // which shows no message at all.
    const bool ok = progresso.Executar(geracao);
    if (ok) {
        TUtilitarios::MostrarMensagem(QStringLiteral("990245"), TTipoDialogo::Informacao);
        if (!geracao.AvisoNome.isEmpty())
            Dialogos().Mostrar(geracao.AvisoNome, TTipoDialogo::Aviso, 0, Botao::Ok);
        // The tree is marked closed only after a successful generation, under the wait cursor.
        ComCursorEspera([&] { ConcluirFechamento(m_arvore); });
    } else if (!progresso.Cancelado() && geracao.ComInconsistencias) {
        if (TUtilitarios::MostrarMensagem(QStringLiteral("FE0367"), TTipoDialogo::Confirmacao, 0, QString(), 0,
                                          Botao::SimNao) == Resposta::Sim)
            RelatorioInconsistencias(TInconsistencia::ArquivoRescisorio);
        else
            TUtilitarios::MostrarMensagem(QStringLiteral("990476"), TTipoDialogo::Informacao);
    } else if (!progresso.Cancelado() && !geracao.Mensagem.isEmpty()) {
        // A failure without findings (the envelope, the database): its own message says why.
        TUtilitarios::MostrarMensagem(QStringLiteral("FE") + geracao.Mensagem, TTipoDialogo::Erro);
    }
    // Runs on every outcome of the generation, so the editor shows the current state before the
    // window is enabled again.
    m_painel->AbreMovimento()->Carregar();
    HabilitarJanela(true);
    AtualizarMenus();
}

void TfrmPrincipal::RetirarFechamento()
{
    const TRecArvore *selecionada = LinhaSelecionada();
    if (!selecionada)
        return;
    // Copied because the retirement reads the tree again. The old line's data is still needed to
    // find its equivalent afterwards.
    const TRecArvore linha = *selecionada;
    if (Dialogos().Mostrar(QStringLiteral("Confirma a retirada da participação de movimento?"),
                           TTipoDialogo::Confirmacao, 1, Botao::SimNao) != Resposta::Sim)
        return;
    ComCursorEspera([&] {
        TMovimento movimento;
        movimento.RetirarFechamento(m_arvore, linha.No);
    });
    // The tree was read again: the same party's line has a new identity.
    Selecionar(m_arvore.NoEquivalente(linha));
    AtualizarMenus();
}

void TfrmPrincipal::Simular()
{
    const TRecArvore *selecionada = LinhaSelecionada();
    if (!selecionada)
        return;
    const TRecArvore linha = *selecionada;
    // Nivel 0 simulates everything, 1 the employer, and any deeper level the bond.
    const int escopo = linha.Nivel == 0   ? TMovimento::EscopoTodos
                       : linha.Nivel == 1 ? TMovimento::EscopoEmpresa
                                          : TMovimento::EscopoVinculo;
    SimularEscopo(escopo, linha.Chave());
}

void TfrmPrincipal::SimularEscopo(int escopo, const TChaveVinculo &chave)
{
    // The selection is saved before the run, as a copy, for the reselection after it. The optional
    // stays empty when nothing was selected.
    const TRecArvore *selecionada = LinhaSelecionada();
    const std::optional<TRecArvore> linha = selecionada ? std::optional(*selecionada) : std::nullopt;
    std::optional<TResultadoSimulacao> resultado;
    HabilitarJanela(false);
    ComCursorEspera([&] {
        TMovimento movimento;
        resultado = movimento.Simular(m_arvore, escopo, chave);
    });
    // The dialog opens only when a result came back and reports something to show. The result is
    // moved into the dialog.
    if (resultado && resultado->Exibir()) {
        TfrmSimulaMovimento janela(std::move(*resultado), this);
        janela.exec();
    }
    HabilitarJanela(true);
    // Bonds taken out of the collection change what the line allows; a failed run read the
    // tree again, which gave the line a new identity.
    if (linha)
        Selecionar(m_arvore.NoEquivalente(*linha));
    AtualizarMenus();
}
