/*
 * Lists the payment guides of one kind in a two-page dialog. The employer page shows every guide
 * returned by ConsultaGuias::Consultar. Switching to the worker page loads the workers of the
 * guide selected there, keyed by its bar code in m_codigoTrabalhadores. Every grid row keeps its
 * list index in its first cell, so selections still map back to m_guias or m_trabalhadores after
 * the user sorts. Printing follows the page shown and the column each grid is sorted by, and
 * deleting re-runs the same query. Consultar must fill the dialog before it is shown, as
 * ConsultarGuiasArquivo does.
 */
#include "uConsultaGuias.h"

#include "UREL_Padrao_Recolhimento.h"
#include "uGradeConsulta.h"
#include "uRelGuiaTotalizadora.h"
#include "uUtilitariosTela.h"
#include "unArvore.h"
#include "unGuiaImpressa.h"
#include "unUtilitarios.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

namespace G = ConsultaGuias;
using namespace GradeConsulta;
using U = TUtilitarios;

// Every code this file shows is prefixed with it, so "0087" is shown as "KD0087".
const QString kPrefixo = QStringLiteral("KD");
constexpr int kPaginaEmpresa = 0;
// Tab indexes, in the order the constructor adds the pages.
constexpr int kPaginaTrabalhador = 1;

// Column order of the employer grid; ColCodigo and ColTipo are hidden and only carry each row's
// bar code and inscription type.
enum TColunaEmpresa { ColSituacao, ColInscricao, ColRazao, ColVencimento, ColValor, ColCodigo, ColTipo };
enum TColunaTrabalhador { ColPis, ColNome, ColAdmissao, ColValorTrabalhador };

// Window title for the kind of guides listed; Todas falls through to the plain title.
QString Titulo(G::TTipo tipo)
{
    switch (tipo) {
    case G::TTipo::Processadas:
        return QStringLiteral("Consulta de Guias - Guias Processadas ");
    case G::TTipo::Informativas:
        return QStringLiteral("Consulta de Guias - Guias Validadas ");
    case G::TTipo::Todas:
        break;
    }
    return QStringLiteral("Consulta de Guias");
}

// Shows a message by its bare code, adding the file's prefix.
void Mostrar(const QString &codigo, TTipoDialogo tipo)
{
    U::MostrarMensagem(kPrefixo + codigo, tipo);
}

} // namespace

TfrmConsultaGuiasTotal::TfrmConsultaGuiasTotal(ConsultaGuias::TTipo tipo, QWidget *pai) : QDialog(pai), m_tipo(tipo)
{
    setObjectName(QStringLiteral("frmConsultaGuiasTotal"));
    setWindowTitle(Titulo(tipo));
    setModal(true);
    resize(780, 480);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgcGuias"));
    auto *paginaEmpresa = new QWidget(m_paginas);
    paginaEmpresa->setObjectName(QStringLiteral("tsEmpresa"));
    auto *colunaEmpresa = new QVBoxLayout(paginaEmpresa);
    // The first header is empty because that column only shows the situation mark set in
    // PreencherEmpresas.
    m_gradeEmpresa =
        NovaGrade(QStringLiteral("dbgEmpresa"),
                  {QString(), QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Vencimento"),
                   QStringLiteral("Valor"), QStringLiteral("Código"), QStringLiteral("Tipo Inscrição")},
                  paginaEmpresa, ColInscricao, true);
    m_gradeEmpresa->setColumnHidden(ColCodigo, true);
    m_gradeEmpresa->setColumnHidden(ColTipo, true);
    colunaEmpresa->addWidget(m_gradeEmpresa);
    m_paginas->addTab(paginaEmpresa, QStringLiteral("Empresa"));

    auto *paginaTrabalhador = new QWidget(m_paginas);
    paginaTrabalhador->setObjectName(QStringLiteral("tsTrabalhador"));
    auto *colunaTrabalhador = new QVBoxLayout(paginaTrabalhador);
    m_gradeTrabalhador = NovaGrade(
        QStringLiteral("dbgTrabalhador"),
        {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Valor")},
        paginaTrabalhador, ColNome, true);
    colunaTrabalhador->addWidget(m_gradeTrabalhador);
    m_todos = new QCheckBox(QStringLiteral("Imprimir &todos os trabalhadores da guia"), paginaTrabalhador);
    m_todos->setObjectName(QStringLiteral("chkTodos"));
    // Checked by default, so the statements of every worker of the guide are printed unless the
    // user unchecks it and selects rows.
    m_todos->setChecked(true);
    colunaTrabalhador->addWidget(m_todos);
    m_paginas->addTab(paginaTrabalhador, QStringLiteral("Trabalhador"));

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(m_paginas);
    QHBoxLayout *botoes = LinhaDeBotoes(coluna);
    const auto botao = [this, botoes](const QString &texto, const char *nome) {
        return NovoBotao(this, botoes, texto, nome);
    };
    m_imprimir = botao(QStringLiteral("&Imprimir"), "btnImprimir");
    m_excluir = botao(QStringLiteral("Excl&uir"), "btnExcluir");
    m_fechar = botao(QStringLiteral("&Fechar"), "btnFechar");

    // The call goes through the virtual btnImprimirClick, so in TfrmSelecaoConsultaGuias the same
    // button picks the guide instead of printing.
    connect(m_imprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(m_excluir, &QPushButton::clicked, this, &TfrmConsultaGuiasTotal::btnExcluirClick);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    // Workers are only listed when the user switches to their page, in MudarPagina.
    connect(m_paginas, &QTabWidget::currentChanged, this, &TfrmConsultaGuiasTotal::MudarPagina);
    m_paginas->setCurrentIndex(kPaginaEmpresa);
}

// Keeps the identifier and the filter so btnExcluirClick can repeat the same query. Clearing
// m_codigoTrabalhadores forces the worker page to reload the next time it opens, since the guide
// it showed may no longer be listed.
int TfrmConsultaGuiasTotal::Consultar(const QString &identificador, bool somenteEnviadas)
{
    m_identificador = identificador;
    m_somenteEnviadas = somenteEnviadas;
    m_codigoTrabalhadores.clear();
    // On failure G::Consultar leaves its code in Mensagem, and the grid is shown empty rather than
    // with a partial list.
    if (!G::Consultar(m_tipo, identificador, somenteEnviadas, m_guias, Mensagem))
        m_guias.clear();
    PreencherEmpresas();
    return static_cast<int>(m_guias.size());
}

void TfrmConsultaGuiasTotal::PreencherEmpresas()
{
    QTableWidget *grade = m_gradeEmpresa;
    // Sorting stays off while rows are inserted. With it on, QTableWidget can move a row as soon
    // as one item is set, and the later setItem calls for row i would land in another row.
    grade->setSortingEnabled(false);
    grade->setRowCount(0);
    for (int i = 0; i < m_guias.size(); ++i) {
        const TGuiaConsultada &g = m_guias[i];
        // One string of razão social and bar code is attached to each sortable cell of the row; a
        // guide named X with code 123 gets "X|123".
        const QString desempate = QStringLiteral("%1|%2").arg(g.RazaoSocial, g.CodigoBarras);
        grade->insertRow(i);
        auto *situacao = Celula(G::Situacao(g), G::Situacao(g), desempate);
        // The list index stored here is how GuiaSelecionada and Selecionadas map a sorted row back
        // to m_guias.
        situacao->setData(Indice, i);
        situacao->setToolTip(G::DicaSituacao(g));
        situacao->setTextAlignment(Qt::AlignCenter);
        grade->setItem(i, ColSituacao, situacao);
        grade->setItem(
            i, ColInscricao,
            Celula(G::FormatarInscricao(g.TipoInscricao, g.Inscricao), static_cast<double>(g.Inscricao), desempate));
        grade->setItem(i, ColRazao, Celula(g.RazaoSocial, g.RazaoSocial, desempate));
        grade->setItem(i, ColVencimento, Celula(G::FormatarData(g.DataRecolhimento), g.DataRecolhimento, desempate));
        auto *valor = CelulaValor(G::FormatarValor(g.Valor), g.Valor);
        valor->setData(Desempate, desempate);
        grade->setItem(i, ColValor, valor);
        grade->setItem(i, ColCodigo, Celula(g.CodigoBarras, g.CodigoBarras));
        grade->setItem(i, ColTipo, Celula(QString::number(g.TipoInscricao), g.TipoInscricao));
    }
    // Situation, name and value get fixed widths; inscription and due date are sized to their
    // content.
    grade->setColumnWidth(ColSituacao, 28);
    grade->resizeColumnToContents(ColInscricao);
    grade->setColumnWidth(ColRazao, 330);
    grade->resizeColumnToContents(ColVencimento);
    grade->setColumnWidth(ColValor, 120);
    // Turning sorting back on re-sorts the grid by the header's current sort column.
    grade->setSortingEnabled(true);
    SelecionarLinha(grade, 0);
    // With no guides both actions are disabled, so they never run on an empty list.
    const bool vazia = m_guias.isEmpty();
    m_imprimir->setEnabled(!vazia);
    m_excluir->setEnabled(!vazia);
}

// Lists the workers of the guide in m_codigoTrabalhadores; when the listing fails, the grid stays
// empty and the code is shown as an error.
void TfrmConsultaGuiasTotal::PreencherTrabalhadores()
{
    QTableWidget *grade = m_gradeTrabalhador;
    grade->setSortingEnabled(false);
    grade->setRowCount(0);
    m_trabalhadores.clear();
    QString mensagem;
    if (!G::ListarTrabalhadores(m_codigoTrabalhadores, m_trabalhadores, mensagem)) {
        Mostrar(mensagem, TTipoDialogo::Erro);
        return;
    }
    for (int i = 0; i < m_trabalhadores.size(); ++i) {
        const TTrabalhadorGuia &t = m_trabalhadores[i];
        // The PIS is padded to 11 digits, so 1234567 becomes "00001234567" and the text order
        // agrees with the numeric order; "|" and the admission follow.
        const QString desempate = QStringLiteral("%1|%2").arg(t.PIS, 11, 10, QLatin1Char('0')).arg(t.Admissao);
        grade->insertRow(i);
        auto *pis = Celula(U::FormatarPIS(QString::number(t.PIS)), static_cast<double>(t.PIS), desempate);
        pis->setData(Indice, i);
        grade->setItem(i, ColPis, pis);
        grade->setItem(i, ColNome, Celula(t.Nome, t.Nome, desempate));
        grade->setItem(i, ColAdmissao, Celula(G::FormatarData(t.Admissao), t.Admissao, desempate));
        auto *valor = CelulaValor(G::FormatarValor(t.Valor), t.Valor);
        valor->setData(Desempate, desempate);
        grade->setItem(i, ColValorTrabalhador, valor);
    }
    grade->resizeColumnToContents(ColPis);
    grade->setColumnWidth(ColNome, 340);
    grade->resizeColumnToContents(ColAdmissao);
    grade->setColumnWidth(ColValorTrabalhador, 120);
    grade->setSortingEnabled(true);
    SelecionarLinha(grade, 0);
}

int TfrmConsultaGuiasTotal::GuiaSelecionada() const
{
    return Selecionada(m_gradeEmpresa);
}

// Only a switch to the worker page does any work.
void TfrmConsultaGuiasTotal::MudarPagina(int pagina)
{
    if (pagina != kPaginaTrabalhador)
        return;
    const int guia = GuiaSelecionada();
    // Without a selected guide the tab snaps back. The blocker keeps this change from emitting
    // currentChanged and calling MudarPagina again.
    if (guia < 0) {
        const QSignalBlocker bloqueio(m_paginas);
        m_paginas->setCurrentIndex(kPaginaEmpresa);
        return;
    }
    // Returning to the guide already loaded keeps its list and selection without querying again.
    if (m_guias[guia].CodigoBarras == m_codigoTrabalhadores)
        return;
    m_codigoTrabalhadores = m_guias[guia].CodigoBarras;
    // The wait cursor is held only while the workers are listed.
    const UtilitariosTela::TCursorEspera espera;
    PreencherTrabalhadores();
}

// ------------------------------------------------------------------------------ print

QString TfrmConsultaGuiasTotal::OrdemEmpresa() const
{
    // Maps the employer grid's sort column to the field name handed to the report. ColInscricao,
    // the hidden columns and any other section give inscription order.
    switch (m_gradeEmpresa->horizontalHeader()->sortIndicatorSection()) {
    case ColSituacao:
        return QStringLiteral("DT_QUITACAO");
    case ColRazao:
        return QStringLiteral("NO_RAZAO_SOCIAL");
    case ColVencimento:
        return QStringLiteral("DT_RECOLHIMENTO");
    case ColValor:
        return QStringLiteral("VR_TOTAL_RECOLHIDO");
    default:
        return QStringLiteral("NU_INSCRICAO_GUIA");
    }
}

QString TfrmConsultaGuiasTotal::OrdemTrabalhador() const
{
    // PIS and admission have their own fields; the name column and any other section give
    // employee-name order.
    switch (m_gradeTrabalhador->horizontalHeader()->sortIndicatorSection()) {
    case ColPis:
        return QStringLiteral("NU_PIS_GUIA");
    case ColAdmissao:
        return QStringLiteral("DT_ADMISSAO_GUIA");
    default:
        return QStringLiteral("NO_EMPREGADO");
    }
}

void TfrmConsultaGuiasTotal::btnImprimirClick()
{
    try {
        // The page shown decides what is printed: the statements of the guide loaded on the worker
        // page, or the guides selected on the employer page.
        if (m_paginas->currentIndex() == kPaginaTrabalhador)
            ImprimirComprovantes();
        else
            ImprimirGuias();
    } catch (const std::exception &erro) {
        // Exceptions are reported under the window's object name instead of leaving the slot.
        U::TratarExcecao(objectName(), erro);
    }
}

void TfrmConsultaGuiasTotal::ImprimirGuias()
{
    TListaDadoEmpresa lista;
    // One entry per selected row, with bar code, value and worker count read from m_guias through
    // the stored index; nothing selected prints nothing.
    for (const int i : Selecionadas(m_gradeEmpresa))
        lista.append({m_guias[i].CodigoBarras, m_guias[i].Valor, m_guias[i].QtdTrabalhadores});
    if (lista.isEmpty())
        return;
    TRelGuiaTotalizadora relatorio;
    // When printing fails, code "0178" is shown as information and any other code as an error.
    if (!relatorio.ImprimirGuias(lista, OrdemEmpresa(), this))
        Mostrar(relatorio.Mensagem,
                relatorio.Mensagem == QLatin1String("0178") ? TTipoDialogo::Informacao : TTipoDialogo::Erro);
}

void TfrmConsultaGuiasTotal::ImprimirComprovantes()
{
    // Empty until the worker page has been loaded for some guide, so nothing is printed before
    // that.
    if (m_codigoTrabalhadores.isEmpty())
        return;
    QStringList chaves;
    if (!m_todos->isChecked()) {
        for (const int i : Selecionadas(m_gradeTrabalhador)) {
            const TTrabalhadorGuia &t = m_trabalhadores[i];
            chaves << GuiasImpressas::ChaveComprovante(t.PIS, t.Admissao, t.Categoria);
        }
        if (chaves.isEmpty())
            return;
    }
    TREL_Padrao_Recolhimento relatorio;
    if (!relatorio.ImprimirComprovantes(m_codigoTrabalhadores, chaves, OrdemTrabalhador(), this))
        Mostrar(relatorio.Mensagem,
                relatorio.Mensagem == QLatin1String("0178") ? TTipoDialogo::Informacao : TTipoDialogo::Erro);
}

// ------------------------------------------------------------------------------ delete

void TfrmConsultaGuiasTotal::btnExcluirClick()
{
    QStringList codigos;
    for (const int i : Selecionadas(m_gradeEmpresa))
        codigos << m_guias[i].CodigoBarras;
    if (codigos.isEmpty())
        return;
    // The number of selected guides goes with confirmation "0430"; any answer but Sim leaves
    // everything untouched.
    if (U::MostrarMensagem(kPrefixo + QStringLiteral("0430"), TTipoDialogo::Confirmacao, 0,
                           QString::number(codigos.size()), 1, Botao::SimNao) != Resposta::Sim)
        return;
    TExclusaoGuias exclusao;
    {
        const UtilitariosTela::TCursorEspera espera;
        // The deletion runs under a wait cursor whose scope ends before any message is shown.
        exclusao = G::Excluir(codigos);
    }
    if (!exclusao.Ok) {
        // Nothing was deleted: the grid stays as it is.
        Mostrar(exclusao.Mensagem, TTipoDialogo::Erro);
        return;
    }
    // Excluiu reports this to the caller once the window closes.
    m_excluiu = true;
    // An open tree is updated from the deletion result.
    if (TArvore *arvore = ArvoreAtiva())
        G::AplicarNaArvore(*arvore, exclusao);
    // Repeats the query that filled the window, which also clears the loaded worker guide. The
    // page then returns to the employer grid without firing MudarPagina.
    Consultar(m_identificador, m_somenteEnviadas);
    const QSignalBlocker bloqueio(m_paginas);
    m_paginas->setCurrentIndex(kPaginaEmpresa);
}

// ------------------------------------------------------------------------------ chooser

TfrmSelecaoConsultaGuias::TfrmSelecaoConsultaGuias(ConsultaGuias::TTipo tipo, QWidget *pai)
    : TfrmConsultaGuiasTotal(tipo, pai)
{
    // The same window under its own object name; a double click on an employer row acts like
    // "Imprimir", that is, it chooses.
    setObjectName(QStringLiteral("frmSelecaoConsultaGuias"));
    connect(GradeEmpresa(), &QTableWidget::cellDoubleClicked, this, [this] { btnImprimirClick(); });
}

void TfrmSelecaoConsultaGuias::btnImprimirClick()
{
    const int guia = GuiaSelecionada();
    // Without a selected guide the window stays open.
    if (guia < 0)
        return;
    // The chosen guide's bar code is stored before accepting, so Escolhida returns it after exec.
    m_escolhida = Guias()[guia].CodigoBarras;
    accept();
}

// ------------------------------------------------------------------------------ the command

bool ConsultarGuiasArquivo(QWidget *pai, ConsultaGuias::TTipo tipo, const QString &identificador)
{
    try {
        // The window lives on the stack for this command only.
        TfrmConsultaGuiasTotal janela(tipo, pai);
        int guias = 0;
        {
            const UtilitariosTela::TCursorEspera espera;
            // The query runs under a wait cursor that is released before any message is shown.
            guias = janela.Consultar(identificador, false);
        }
        // No guides: a non-empty Mensagem means the query failed and is shown as an error, an
        // empty one means nothing was found ("0087", information). The window is never shown in
        // this case.
        if (guias == 0) {
            const bool falhou = !janela.Mensagem.isEmpty();
            Mostrar(falhou ? janela.Mensagem : QStringLiteral("0087"),
                    falhou ? TTipoDialogo::Erro : TTipoDialogo::Informacao);
            return false;
        }
        janela.exec();
        // The caller learns whether a guide was deleted, and so whether its own view must change.
        return janela.Excluiu();
    } catch (const std::exception &erro) {
        // Exceptions are reported under the window's object name and count as no change.
        U::TratarExcecao(QStringLiteral("frmConsultaGuiasTotal"), erro);
        return false;
    }
}
