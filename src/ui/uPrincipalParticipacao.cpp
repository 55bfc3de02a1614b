// The main window's participation commands: marking and unmarking bonds, one line or all.
#include "uPrincipal.h"

#include "uProgImporta.h"
#include "unMarcacao.h"

#include "unInconsistencia.h"
#include "unSistema.h"
#include "unUtilitarios.h"

namespace
{

void Informar(const QString &texto)
{
    Dialogos().Mostrar(texto, TTipoDialogo::Informacao, 0, Botao::Ok);
}

} // namespace

bool TfrmPrincipal::ConfirmarAviso(TIdNo no, int nivel)
{
    // With no warning, marking proceeds as confirmed without asking. Otherwise the yes/no answer
    // is passed to the marking as a flag rather than cancelling it.
    const QString aviso = m_arvore.AvisoParticipacao(no, nivel);
    if (aviso.isEmpty())
        return true;
    return TUtilitarios::MostrarMensagem(QStringLiteral("FE") + aviso, TTipoDialogo::Confirmacao, 0, QString(), 0,
                                         Botao::SimNao) == Resposta::Sim;
}

bool TfrmPrincipal::RecusarFechado(const TRecArvore &linha)
{
    // A closed bond, or an employer whose bonds are all closed, leaves the collection only by
    // removing the closing.
    if (linha.Fechada())
        Informar(QStringLiteral("O item selecionado não pode ser modificado."));
    // Returns true when the line is closed, after telling the user, so callers stop there.
    return linha.Fechada();
}

void TfrmPrincipal::InformarRecusados()
{
    // Yes opens the file-type report for the closing. No shows a plain information message
    // instead.
    if (TUtilitarios::MostrarMensagem(QStringLiteral("FE0224"), TTipoDialogo::Confirmacao, 0, QString(), 0,
                                      Botao::SimNao) == Resposta::Sim)
        RelatorioInconsistencias(TInconsistencia::ArquivoRescisorio);
    else
        TUtilitarios::MostrarMensagem(QStringLiteral("FE0400"), TTipoDialogo::Informacao);
}

void TfrmPrincipal::MarcarParticipacao()
{
    const TRecArvore *selecionada = LinhaSelecionada();
    if (!selecionada)
        return;
    const TRecArvore linha = *selecionada;
    // The root line marks everything. It skips the closed-line check and checks the payment date
    // in MarcarTodos.
    if (linha.Nivel == 0) {
        MarcarTodos();
        return;
    }
    if (RecusarFechado(linha))
        return;
    if (Datas::Vazia(DataPagamento)) {
        TUtilitarios::MostrarMensagem(QStringLiteral("FE0062"), TTipoDialogo::Erro);
        return;
    }
    // Employers go through the progress run; bonds are marked directly. The level passed to
    // ConfirmarAviso is 1 for an employer and 2 for a bond.
    if (linha.EhEmpresa())
        MarcarMuitos(linha.No, ConfirmarAviso(linha.No, 1));
    else if (linha.EhVinculo())
        ComCursorEspera([&] { m_arvore.MarcarVinculo(linha.No, ConfirmarAviso(linha.No, 2)); });
    // Selecting the same line again refreshes its panel after the marking.
    Selecionar(linha.No);
}

void TfrmPrincipal::MarcarMuitos(TIdNo no, bool confirmado)
{
    TMarcacao marcacao(m_arvore, no, confirmado);
    TfrmProgImporta progresso(this);
    progresso.Preparar(7, QStringLiteral("Marcação de Participação"), {QStringLiteral("Marcando participação")});
    const bool feita = progresso.Executar(marcacao);
    // Results are shown even when the run did not finish. Refusals are reported only after a
    // finished run.
    marcacao.Mostrar();
    if (feita && marcacao.Recusados())
        InformarRecusados();
}

void TfrmPrincipal::MarcarTodos()
{
    if (Datas::Vazia(DataPagamento)) {
        TUtilitarios::MostrarMensagem(QStringLiteral("FE0062"), TTipoDialogo::Informacao);
        return;
    }
    // The first record is taken as the root, so the tree's record list must not be empty here.
    const TIdNo raiz = m_arvore.Registros().first().No;
    MarcarMuitos(raiz, ConfirmarAviso(raiz, 0));
    AtualizarMenus();
}

void TfrmPrincipal::DesmarcarParticipacao()
{
    const TRecArvore *selecionada = LinhaSelecionada();
    if (!selecionada)
        return;
    const TRecArvore linha = *selecionada;
    if (linha.Nivel == 0) {
        DesmarcarTodos();
        return;
    }
    if (RecusarFechado(linha))
        return;
    ComCursorEspera([&] {
        if (linha.EhEmpresa())
            m_arvore.DesmarcarEmpresa(linha.No, {EstadoMovimento::Participando});
        else if (linha.EhVinculo())
            m_arvore.DesmarcarVinculo(linha.No);
    });
    Selecionar(linha.No);
}

void TfrmPrincipal::DesmarcarTodos()
{
    // Collected first: unmarking changes the records being walked.
    QList<TIdNo> marcadas;
    // Only employers whose icon is EmpresaMarcada are collected. Each is then unmarked for the
    // Participando state, with no closed-line check.
    for (const TRecArvore &r : m_arvore.Registros())
        if (r.EhEmpresa() && r.Icone == IconeArvore::EmpresaMarcada)
            marcadas << r.No;
    ComCursorEspera([&] {
        for (const TIdNo no : marcadas)
            m_arvore.DesmarcarEmpresa(no, {EstadoMovimento::Participando});
    });
    AtualizarMenus();
}
