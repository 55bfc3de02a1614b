/*
 * Shows the loaded termination balances on two pages. The employer page lists every company from
 * ConsultaSaldoCarregado::ListarEmpresas with its balance. The worker page lists the accounts of
 * the company selected there, whose list index is kept in m_empresaTrabalhadores. Carregar must
 * fill the company list before the window is shown, and every grid row carries its list index so
 * sorted rows map back to m_empresas or m_contas. Searching reads a "label-value" criterion from
 * CriterioEmpresa or CriterioTrabalhador, and deleting updates the lists, the balance cell and the
 * open tree from the deletion result.
 */
#include "uConsultaSaldoCarregadoIS.h"
#include "uGradeConsulta.h"
#include "uUtilitariosTela.h"

#include "uLocalizar.h"
#include "uVisualizarRelatorio.h"
#include "unArvore.h"
#include "unRelatorioSaldoCarregado.h"
#include "unUtilitarios.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

namespace C = ConsultaSaldoCarregado;
using U = TUtilitarios;

// Every code this file shows is prefixed with it, so "0214" is shown as "SR0214".
const QString kPrefixo = QStringLiteral("SR");
constexpr int kPaginaEmpresa = 0;
constexpr int kPaginaTrabalhador = 1;
using namespace GradeConsulta;
// Local names for the GradeConsulta item roles used below: the row's list index, the value kept
// beside a cell's text, and the tie string.
constexpr int kIndice = Indice;
constexpr int kChaveOrdem = ChaveOrdem;
constexpr int kDesempate = Desempate;

// Worker grid columns.
enum TColunaTrabalhador { ColPis, ColNome, ColAdmissao, ColCategoria, ColCreditoJuros, ColSaldo };

} // namespace

// ------------------------------------------------------------------------------ selection window

TfrmSelecaoConsultaSaldo::TfrmSelecaoConsultaSaldo(const QList<TEmpresaSaldoCarregado> &empresas, QWidget *pai)
    : QDialog(pai)
{
    // Lists only the companies passed. The index stored in each row points into that list, not
    // into m_empresas.
    setObjectName(QStringLiteral("frmSelecaoConsultaSaldo"));
    setWindowTitle(QStringLiteral("Seleção de Conta Saldo"));
    setModal(true);
    auto *coluna = new QVBoxLayout(this);
    m_grade =
        NovaGrade(QStringLiteral("dbgEmpresa"), {QStringLiteral("Inscrição"), QStringLiteral("Razão Social")}, this);
    for (int i = 0; i < empresas.size(); ++i) {
        const TEmpresaSaldoCarregado &e = empresas[i];
        m_grade->insertRow(i);
        auto *inscricao = Celula(C::FormatarInscricao(e.TipoInscricao, e.Inscricao), static_cast<double>(e.Inscricao));
        inscricao->setData(kIndice, i);
        m_grade->setItem(i, 0, inscricao);
        m_grade->setItem(i, 1, Celula(e.RazaoSocial, e.RazaoSocial));
    }
    m_grade->resizeColumnsToContents();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // The first row starts selected, so OK works at once.
    SelecionarLinha(m_grade, 0);
    coluna->addWidget(m_grade);
    auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = botoes->button(QDialogButtonBox::Ok);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    botoes->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("&Cancelar"));
    coluna->addWidget(botoes);
    // OK and a double click both go through the accept override below.
    connect(botoes, &QDialogButtonBox::accepted, this, &TfrmSelecaoConsultaSaldo::accept);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &TfrmSelecaoConsultaSaldo::accept);
    resize(520, 260);
}

void TfrmSelecaoConsultaSaldo::accept()
{
    // Without a selected row the window stays open, and m_escolhida holds -1.
    m_escolhida = Selecionada(m_grade);
    if (m_escolhida < 0)
        return;
    QDialog::accept();
}

// ------------------------------------------------------------------------------ the window

TfrmConsultaSaldoCarregadoIS::TfrmConsultaSaldoCarregadoIS(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmConsultaSaldoCarregadoIS"));
    setWindowTitle(QStringLiteral("Consulta Saldo Rescisório"));
    setModal(true);
    resize(760, 480);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgcConsulta"));

    auto *paginaEmpresa = new QWidget(m_paginas);
    paginaEmpresa->setObjectName(QStringLiteral("tsEmpresa"));
    auto *colunaEmpresa = new QVBoxLayout(paginaEmpresa);
    m_gradeEmpresa = NovaGrade(QStringLiteral("dbgEmpresa"),
                               {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"),
                                QStringLiteral("Saldo Empresa"), QStringLiteral("Tipo Inscrição")},
                               paginaEmpresa);
    // The inscription type stays in the row but is not shown.
    m_gradeEmpresa->setColumnHidden(3, true);
    colunaEmpresa->addWidget(m_gradeEmpresa);
    m_paginas->addTab(paginaEmpresa, QStringLiteral("Empresa"));

    auto *paginaTrabalhador = new QWidget(m_paginas);
    paginaTrabalhador->setObjectName(QStringLiteral("tsTrabalhador"));
    auto *colunaTrabalhador = new QVBoxLayout(paginaTrabalhador);
    // Read-only header of the worker page, naming the company whose accounts are listed below it.
    auto *dados = new QGroupBox(QStringLiteral(" Dados da Empresa "), paginaTrabalhador);
    dados->setObjectName(QStringLiteral("gbDadosEmpresa"));
    auto *formulario = new QFormLayout(dados);
    m_inscricao = new QLineEdit(dados);
    m_inscricao->setObjectName(QStringLiteral("edtInscricao"));
    m_inscricao->setReadOnly(true);
    m_razao = new QLineEdit(dados);
    m_razao->setObjectName(QStringLiteral("edtRazaoSocial"));
    m_razao->setReadOnly(true);
    formulario->addRow(QStringLiteral("Inscrição:"), m_inscricao);
    formulario->addRow(QStringLiteral("Razão Social:"), m_razao);
    colunaTrabalhador->addWidget(dados);
    m_gradeTrabalhador = NovaGrade(QStringLiteral("dbgTrabalhador"),
                                   {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"),
                                    QStringLiteral("Categoria"), QStringLiteral("Dt. Créd. Juros"),
                                    QStringLiteral("Saldo Rescisório"), QStringLiteral("Tipo Inscrição"),
                                    QStringLiteral("Inscrição"), QStringLiteral("Número Empregado Nolva")},
                                   paginaTrabalhador);
    // The hidden columns keep each account's inscription type, inscription and Nolva number in its
    // row.
    for (int oculta = 6; oculta <= 8; ++oculta)
        m_gradeTrabalhador->setColumnHidden(oculta, true);
    colunaTrabalhador->addWidget(m_gradeTrabalhador);
    m_paginas->addTab(paginaTrabalhador, QStringLiteral("Trabalhador"));

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(m_paginas);
    QHBoxLayout *botoes = LinhaDeBotoes(coluna);
    const auto botao = [this, botoes](const QString &texto, const char *nome) {
        return NovoBotao(this, botoes, texto, nome);
    };
    m_localizar = botao(QStringLiteral("&Localizar"), "btnLocalizar");
    m_imprimir = botao(QStringLiteral("&Imprimir"), "btnImprimir");
    m_excluir = botao(QStringLiteral("Excl&uir"), "btnExcluir");
    m_fechar = botao(QStringLiteral("&Fechar"), "btnCancelar");

    connect(m_localizar, &QPushButton::clicked, this, &TfrmConsultaSaldoCarregadoIS::btnLocalizarClick);
    connect(m_imprimir, &QPushButton::clicked, this, &TfrmConsultaSaldoCarregadoIS::btnImprimirClick);
    connect(m_excluir, &QPushButton::clicked, this, &TfrmConsultaSaldoCarregadoIS::btnExcluirClick);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_paginas, &QTabWidget::currentChanged, this, &TfrmConsultaSaldoCarregadoIS::MudarPagina);

    // Defaults that open the search dialogs and the selection window. These are plain function
    // objects, and an empty one makes its search step do nothing.
    CriterioEmpresa = [] { return DialogoLocalizarEmpresa(1); };
    CriterioTrabalhador = [] { return DialogoLocalizarTrabalhador(); };
    // Returns an index into the list it was given, or -1 when the user cancels.
    EscolherEmpresa = [this](const QList<TEmpresaSaldoCarregado> &empresas) {
        TfrmSelecaoConsultaSaldo selecao(empresas, this);
        return selecao.exec() == QDialog::Accepted ? selecao.Escolhida() : -1;
    };
}

TfrmConsultaSaldoCarregadoIS::~TfrmConsultaSaldoCarregadoIS() = default;

void TfrmConsultaSaldoCarregadoIS::Mostrar(const QString &codigo, TTipoDialogo tipo) const
{
    U::MostrarMensagem(kPrefixo + codigo, tipo);
}

bool TfrmConsultaSaldoCarregadoIS::Carregar()
{
    // Cleared first, so after this call Mensagem only holds a code from this load.
    Mensagem.clear();
    if (!C::ListarEmpresas(m_empresas, Mensagem))
        return false;
    // The grid is filled even when the list is empty.
    PreencherEmpresas();
    if (m_empresas.isEmpty()) {
        // An empty list is reported as "0178", which ConsultarSaldoRescisorio shows as
        // information, and the window is not opened.
        Mensagem = QStringLiteral("0178");
        return false;
    }
    return true;
}

void TfrmConsultaSaldoCarregadoIS::PreencherEmpresas()
{
    QTableWidget *grade = m_gradeEmpresa;
    // Sorting stays off while rows are inserted, so a sort cannot move a row while its items are
    // still being set.
    grade->setSortingEnabled(false);
    grade->setRowCount(0);
    for (int i = 0; i < m_empresas.size(); ++i) {
        const TEmpresaSaldoCarregado &e = m_empresas[i];
        grade->insertRow(i);
        auto *inscricao = Celula(C::FormatarInscricao(e.TipoInscricao, e.Inscricao), static_cast<double>(e.Inscricao));
        // The list index is how EmpresaSelecionada and the searches map a sorted row back to
        // m_empresas.
        inscricao->setData(kIndice, i);
        grade->setItem(i, 0, inscricao);
        grade->setItem(i, 1, Celula(e.RazaoSocial, e.RazaoSocial));
        auto *saldo = Celula(C::FormatarSaldo(e.Saldo), e.Saldo);
        saldo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->setItem(i, 2, saldo);
        grade->setItem(i, 3, Celula(QString::number(e.TipoInscricao), e.TipoInscricao));
    }
    grade->resizeColumnToContents(0);
    grade->setColumnWidth(1, 360);
    // The balance column is 120 wide with more than 16 companies and 136 otherwise.
    grade->setColumnWidth(2, m_empresas.size() > 16 ? 120 : 136);
    grade->setSortingEnabled(true);
    SelecionarLinha(grade, 0);
}

// Fills the grid for the company at m_empresaTrabalhadores. An out-of-range index leaves the grid
// empty and the header fields unchanged.
void TfrmConsultaSaldoCarregadoIS::PreencherTrabalhadores()
{
    QTableWidget *grade = m_gradeTrabalhador;
    grade->setSortingEnabled(false);
    grade->setRowCount(0);
    m_contas.clear();
    if (m_empresaTrabalhadores < 0 || m_empresaTrabalhadores >= m_empresas.size())
        return;
    const TEmpresaSaldoCarregado &empresa = m_empresas[m_empresaTrabalhadores];
    // The header fields are set before the listing, so they name the company even when the listing
    // fails and only an error is shown.
    m_inscricao->setText(C::FormatarInscricao(empresa.TipoInscricao, empresa.Inscricao));
    m_razao->setText(empresa.RazaoSocial);
    QString mensagem;
    if (!C::ListarContas(empresa.TipoInscricao, empresa.Inscricao, m_contas, mensagem)) {
        Mostrar(mensagem, TTipoDialogo::Erro);
        return;
    }
    for (int i = 0; i < m_contas.size(); ++i) {
        const TContaSaldoCarregada &c = m_contas[i];
        grade->insertRow(i);
        auto *pis = Celula(U::FormatarPIS(QString::number(c.Chave.PIS)), static_cast<double>(c.Chave.PIS));
        pis->setData(kIndice, i);
        grade->setItem(i, ColPis, pis);
        grade->setItem(i, ColNome, Celula(c.Nome, c.Nome));
        grade->setItem(
            i, ColAdmissao,
            Celula(Datas::Formatar(c.Chave.DataAdmissao, QStringLiteral("dd/MM/yyyy")), c.Chave.DataAdmissao));
        // The category is padded to two digits, so 5 shows as "05".
        grade->setItem(i, ColCategoria,
                       Celula(QStringLiteral("%1").arg(c.Chave.Categoria, 2, 10, QLatin1Char('0')), c.Chave.Categoria));
        // An empty credit date shows as a blank cell, but its value is still stored beside it.
        grade->setItem(i, ColCreditoJuros,
                       Celula(Datas::Vazia(c.DataCreditoJuros)
                                  ? QString()
                                  : Datas::Formatar(c.DataCreditoJuros, QStringLiteral("dd/MM/yyyy")),
                              c.DataCreditoJuros));
        auto *saldo = Celula(C::FormatarSaldo(c.Saldo), c.Saldo);
        saldo->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grade->setItem(i, ColSaldo, saldo);
        grade->setItem(i, 6, Celula(QString::number(c.Chave.TipoInscricao), c.Chave.TipoInscricao));
        grade->setItem(i, 7, Celula(QString::number(c.Chave.Inscricao), static_cast<double>(c.Chave.Inscricao)));
        grade->setItem(i, 8,
                       Celula(QString::number(c.NumeroEmpregadoNolva), static_cast<double>(c.NumeroEmpregadoNolva)));
        // Tie string of the account: PIS padded to 11 digits, admission as yyyyMMdd, Nolva number
        // padded to 11 digits; a PIS of 1234 starts it with "00000001234". The padding makes the
        // text order follow the numeric order.
        const QString desempate = QStringLiteral("%1|%2|%3")
                                      .arg(c.Chave.PIS, 11, 10, QLatin1Char('0'))
                                      .arg(Datas::Formatar(c.Chave.DataAdmissao, QStringLiteral("yyyyMMdd")))
                                      .arg(c.NumeroEmpregadoNolva, 11, 10, QLatin1Char('0'));
        // Every one of the nine cells gets it, hidden ones included. All nine were set above, so
        // item() finds each of them.
        for (int coluna = 0; coluna < grade->columnCount(); ++coluna)
            grade->item(i, coluna)->setData(kDesempate, desempate);
    }
    grade->resizeColumnsToContents();
    grade->setSortingEnabled(true);
    SelecionarLinha(grade, 0);
}

// Both return list indices, or -1 without a selection.
int TfrmConsultaSaldoCarregadoIS::EmpresaSelecionada() const
{
    return Selecionada(m_gradeEmpresa);
}

int TfrmConsultaSaldoCarregadoIS::ContaSelecionada() const
{
    return Selecionada(m_gradeTrabalhador);
}

// Converts a list index into the row that company has now that the grid may be sorted.
void TfrmConsultaSaldoCarregadoIS::SelecionarEmpresa(int indice)
{
    SelecionarLinha(m_gradeEmpresa, LinhaDoIndice(m_gradeEmpresa, indice));
}

void TfrmConsultaSaldoCarregadoIS::MudarPagina(int pagina)
{
    if (pagina != kPaginaTrabalhador)
        return;
    // Every switch to the worker page lists the selected company's accounts again; nothing is
    // cached.
    const int empresa = EmpresaSelecionada();
    // Without a selected company the tab goes back with signals blocked, so MudarPagina is not
    // re-entered, and "0214" warns.
    if (empresa < 0) {
        const QSignalBlocker bloqueio(m_paginas);
        m_paginas->setCurrentIndex(kPaginaEmpresa);
        Mostrar(QStringLiteral("0214"), TTipoDialogo::Aviso);
        return;
    }
    m_empresaTrabalhadores = empresa;
    const UtilitariosTela::TCursorEspera espera;
    PreencherTrabalhadores();
}

// Opens the worker page on the company at indice.
bool TfrmConsultaSaldoCarregadoIS::AbrirEmpresa(int indice)
{
    if (indice < 0 || indice >= m_empresas.size())
        return false;
    SelecionarEmpresa(indice);
    // When the worker page is already current, setCurrentIndex would emit no currentChanged, so
    // MudarPagina is called directly to reload.
    if (m_paginas->currentIndex() == kPaginaTrabalhador)
        MudarPagina(kPaginaTrabalhador);
    else
        m_paginas->setCurrentIndex(kPaginaTrabalhador);
    // True only when the worker page now shows that company; false for an index out of range or
    // when MudarPagina sent the tab back.
    return m_paginas->currentIndex() == kPaginaTrabalhador && m_empresaTrabalhadores == indice;
}

// ------------------------------------------------------------------------------ search

void TfrmConsultaSaldoCarregadoIS::btnLocalizarClick()
{
    // The criterion dialog depends on the page shown; an empty function object ends the search.
    const auto &pedir = m_paginas->currentIndex() == kPaginaEmpresa ? CriterioEmpresa : CriterioTrabalhador;
    if (!pedir)
        return;
    Localizar(pedir());
}

// Splits the criterion at its first dash, so "INSCRICAO-12.345" gives the label "INSCRICAO" and
// the value "12.345".
void TfrmConsultaSaldoCarregadoIS::Localizar(const QString &criterio)
{
    const qsizetype traco = criterio.indexOf(QLatin1Char('-'));
    // No dash, or a dash in first place, is not a criterion and is ignored. So is an empty value
    // after trimming.
    if (traco <= 0)
        return;
    const QString rotulo = criterio.left(traco);
    const QString valor = criterio.mid(traco + 1).trimmed();
    if (valor.isEmpty())
        return;
    // The page shown decides whether companies or the listed accounts are searched.
    if (m_paginas->currentIndex() == kPaginaEmpresa)
        LocalizarEmpresa(rotulo, valor);
    else
        LocalizarTrabalhador(rotulo, valor);
}

void TfrmConsultaSaldoCarregadoIS::LocalizarEmpresa(const QString &rotulo, const QString &valor)
{
    // A PIS label on the employer page searches accounts across all companies through
    // LocalizarPis.
    if (rotulo == QLatin1String("PIS/PASEP")) {
        LocalizarPis(valor.toLongLong());
        return;
    }
    int encontrada = -1;
    // Only the inscription number is compared, not its type, and the first match in list order
    // wins.
    if (rotulo == QLatin1String("INSCRICAO")) {
        const qint64 inscricao = U::ExtrairDigitos(valor).toLongLong();
        for (int i = 0; i < m_empresas.size() && encontrada < 0; ++i)
            if (m_empresas[i].Inscricao == inscricao)
                encontrada = i;
    } else if (rotulo == QLatin1String("RAZAO")) {
        // The first in the grid's order whose name holds the text.
        for (int linha = 0; linha < m_gradeEmpresa->rowCount() && encontrada < 0; ++linha) {
            const int i = IndiceDaLinha(m_gradeEmpresa, linha);
            // Only the search text is upper-cased; the stored name is compared as it is.
            if (i >= 0 && m_empresas[i].RazaoSocial.contains(valor.toUpper()))
                encontrada = i;
        }
    }
    // An unknown label also ends here, with "0092".
    if (encontrada < 0) {
        Mostrar(QStringLiteral("0092"), TTipoDialogo::Informacao);
        return;
    }
    // Selects the company's row but stays on the employer page.
    SelecionarEmpresa(encontrada);
}

void TfrmConsultaSaldoCarregadoIS::LocalizarPis(qint64 pis)
{
    QList<TContaSaldoCarregada> contas;
    QString mensagem;
    // A failed listing is shown as an error and the search ends.
    if (!C::ListarContasPis(pis, contas, mensagem)) {
        Mostrar(mensagem, TTipoDialogo::Erro);
        return;
    }
    // The employers of those accounts, each once, as listed on the employer page.
    QList<int> indices;
    // Companies are collected in the order the accounts came, without repeats, so two accounts at
    // one company give one entry.
    for (const TContaSaldoCarregada &c : std::as_const(contas))
        for (int i = 0; i < m_empresas.size(); ++i)
            if (m_empresas[i].TipoInscricao == c.Chave.TipoInscricao && m_empresas[i].Inscricao == c.Chave.Inscricao &&
                !indices.contains(i))
                indices << i;
    if (indices.isEmpty()) {
        Mostrar(QStringLiteral("0092"), TTipoDialogo::Informacao);
        return;
    }
    int escolhida = indices.first();
    // A single company is opened directly. With several, the chooser sees only those companies and
    // answers with an index into that list: for indices {4, 7}, option 1 picks company 7.
    if (indices.size() > 1) {
        QList<TEmpresaSaldoCarregado> empresas;
        for (int i : std::as_const(indices))
            empresas << m_empresas[i];
        const int opcao = EscolherEmpresa ? EscolherEmpresa(empresas) : -1;
        // Cancelling, or an answer outside the list, ends the search.
        if (opcao < 0 || opcao >= indices.size())
            return;
        escolhida = indices[opcao];
    }
    // Stops when the worker page could not be opened on that company; otherwise the PIS is sought
    // in the grid just loaded.
    if (!AbrirEmpresa(escolhida))
        return;
    LocalizarTrabalhador(QStringLiteral("PIS/PASEP"), QString::number(pis));
}

// Walks the grid in displayed order and selects the first match.
void TfrmConsultaSaldoCarregadoIS::LocalizarTrabalhador(const QString &rotulo, const QString &valor)
{
    // The PIS label compares the value's digits as a number; every other label searches names,
    // with both sides upper-cased.
    const bool porPis = rotulo == QLatin1String("PIS/PASEP");
    const qint64 pis = porPis ? U::ExtrairDigitos(valor).toLongLong() : 0;
    const QString nome = valor.toUpper();
    for (int linha = 0; linha < m_gradeTrabalhador->rowCount(); ++linha) {
        const int i = IndiceDaLinha(m_gradeTrabalhador, linha);
        if (i < 0)
            continue;
        const TContaSaldoCarregada &c = m_contas[i];
        if (porPis ? c.Chave.PIS == pis : c.Nome.toUpper().contains(nome)) {
            SelecionarLinha(m_gradeTrabalhador, linha);
            return;
        }
    }
    // Reached only when no row matched: "0092" as information.
    Mostrar(QStringLiteral("0092"), TTipoDialogo::Informacao);
}

// ------------------------------------------------------------------------------ print

QString TfrmConsultaSaldoCarregadoIS::ColunaOrdem() const
{
    // Maps the worker grid's sort column to the report's order field. The name column and any
    // other section, hidden or none, give name order.
    switch (m_gradeTrabalhador->horizontalHeader()->sortIndicatorSection()) {
    case ColPis:
        return QLatin1String(C::OrdemPis);
    case ColAdmissao:
        return QLatin1String(C::OrdemAdmissao);
    case ColCategoria:
        return QLatin1String(C::OrdemCategoria);
    case ColCreditoJuros:
        return QLatin1String(C::OrdemCreditoJuros);
    case ColSaldo:
        return QLatin1String(C::OrdemSaldo);
    default:
        return QLatin1String(C::OrdemNome);
    }
}

bool TfrmConsultaSaldoCarregadoIS::OrdemDecrescente() const
{
    return m_gradeTrabalhador->horizontalHeader()->sortIndicatorOrder() == Qt::DescendingOrder;
}

// The employer page, or no valid loaded company, gives the company report. Otherwise the worker
// report of that company comes in the grid's column and direction.
TRelatorio TfrmConsultaSaldoCarregadoIS::Relatorio() const
{
    if (m_paginas->currentIndex() == kPaginaEmpresa || m_empresaTrabalhadores < 0 ||
        m_empresaTrabalhadores >= m_empresas.size())
        return RelatorioSaldoEmpresas();
    const TEmpresaSaldoCarregado &e = m_empresas[m_empresaTrabalhadores];
    return RelatorioSaldoTrabalhadores(e.TipoInscricao, e.Inscricao, ColunaOrdem(), OrdemDecrescente());
}

void TfrmConsultaSaldoCarregadoIS::btnImprimirClick()
{
    try {
        // The report is built inside an immediately called lambda, so the wait cursor ends before
        // the viewer or any message appears.
        TRelatorio relatorio = [this] {
            const UtilitariosTela::TCursorEspera espera;
            return Relatorio();
        }();
        // A report without lines gives "0178" as information, and no viewer opens.
        if (relatorio.QuantidadeLinhas() == 0) {
            Mostrar(QStringLiteral("0178"), TTipoDialogo::Informacao);
            return;
        }
        // The report is moved into the viewer.
        TfrmVisualizarRelatorio visualizacao(std::move(relatorio), this);
        visualizacao.exec();
    } catch (const std::exception &erro) {
        U::TratarExcecao(objectName(), erro);
    }
}

// ------------------------------------------------------------------------------ delete

void TfrmConsultaSaldoCarregadoIS::btnExcluirClick()
{
    // The page shown decides whether a company or an account is deleted.
    if (m_paginas->currentIndex() == kPaginaEmpresa)
        ExcluirEmpresa();
    else
        ExcluirConta();
}

void TfrmConsultaSaldoCarregadoIS::ExcluirEmpresa()
{
    const int indice = EmpresaSelecionada();
    // Without a selected company "0214" warns and nothing is asked.
    if (indice < 0) {
        Mostrar(QStringLiteral("0214"), TTipoDialogo::Aviso);
        return;
    }
    // Confirmation "0036"; any answer but Sim leaves everything untouched.
    if (U::MostrarMensagem(kPrefixo + QStringLiteral("0036"), TTipoDialogo::Confirmacao, 0, QString(), 1,
                           Botao::SimNao) != Resposta::Sim)
        return;
    const TEmpresaSaldoCarregado empresa = m_empresas[indice];
    TExclusaoSaldo exclusao;
    {
        const UtilitariosTela::TCursorEspera espera;
        exclusao = C::ExcluirEmpresa(empresa.TipoInscricao, empresa.Inscricao);
    }
    if (!exclusao.Ok) {
        Mostrar(exclusao.Mensagem, TTipoDialogo::Erro);
        return;
    }
    m_excluiu = true;
    if (TArvore *arvore = ArvoreAtiva())
        C::AplicarNaArvore(*arvore, exclusao);
    // A company left without balance is removed from the list. That shifts later indices, so
    // m_empresaTrabalhadores is reset and the grid is rebuilt.
    if (exclusao.EmpresaSemSaldo) {
        m_empresas.removeAt(indice);
        m_empresaTrabalhadores = -1;
        PreencherEmpresas();
    } else {
        // Otherwise only the balance changes, in the list and in its cell. Text and kChaveOrdem
        // data are set together, with no refill and no re-sort.
        m_empresas[indice].Saldo = exclusao.SaldoEmpresa;
        const int linha = LinhaDoIndice(m_gradeEmpresa, indice);
        if (QTableWidgetItem *saldo = m_gradeEmpresa->item(linha, 2)) {
            saldo->setText(C::FormatarSaldo(exclusao.SaldoEmpresa));
            saldo->setData(kChaveOrdem, exclusao.SaldoEmpresa);
        }
    }
    // The deletion result's own code is shown as information.
    Mostrar(exclusao.Mensagem, TTipoDialogo::Informacao);
}

void TfrmConsultaSaldoCarregadoIS::ExcluirConta()
{
    const int indice = ContaSelecionada();
    // Nothing happens without a selected account or a loaded company.
    if (indice < 0 || m_empresaTrabalhadores < 0)
        return;
    if (U::MostrarMensagem(kPrefixo + QStringLiteral("0036"), TTipoDialogo::Confirmacao, 0, QString(), 1,
                           Botao::SimNao) != Resposta::Sim)
        return;
    const TContaSaldoCarregada conta = m_contas[indice];
    TExclusaoSaldo exclusao;
    {
        const UtilitariosTela::TCursorEspera espera;
        exclusao = C::ExcluirConta(conta.Chave, conta.NumeroEmpregadoNolva);
    }
    if (!exclusao.Ok) {
        // Codes "0231" and "0092" are shown as warnings and any other code as an error; nothing is
        // changed.
        const bool recusa = exclusao.Mensagem == QLatin1String("0231") || exclusao.Mensagem == QLatin1String("0092");
        Mostrar(exclusao.Mensagem, recusa ? TTipoDialogo::Aviso : TTipoDialogo::Erro);
        return;
    }
    m_excluiu = true;
    if (TArvore *arvore = ArvoreAtiva())
        C::AplicarNaArvore(*arvore, exclusao);
    // The company's balance in the list takes the value the deletion returned.
    m_empresas[m_empresaTrabalhadores].Saldo = exclusao.SaldoEmpresa;
    // The rows of the account's bank number under that bond go, as the delete took them.
    m_gradeTrabalhador->setSortingEnabled(false);
    // Rows are removed backwards so a removal never shifts a row not yet visited. m_contas keeps
    // every entry, so the indices stored in the remaining rows stay valid.
    for (int linha = m_gradeTrabalhador->rowCount() - 1; linha >= 0; --linha) {
        const int i = IndiceDaLinha(m_gradeTrabalhador, linha);
        if (i >= 0 && m_contas[i].Chave == conta.Chave &&
            m_contas[i].NumeroEmpregadoNolva == conta.NumeroEmpregadoNolva)
            m_gradeTrabalhador->removeRow(linha);
    }
    m_gradeTrabalhador->setSortingEnabled(true);
    // When the grid is empty or the company has no balance left, the company list is read again.
    // Only a successful reading resets and refills; either way the page returns to the employer
    // grid without firing MudarPagina.
    if (m_gradeTrabalhador->rowCount() == 0 || exclusao.EmpresaSemSaldo) {
        QString mensagem;
        if (C::ListarEmpresas(m_empresas, mensagem)) {
            m_empresaTrabalhadores = -1;
            PreencherEmpresas();
        }
        const QSignalBlocker bloqueio(m_paginas);
        m_paginas->setCurrentIndex(kPaginaEmpresa);
    } else {
        // Otherwise the company's balance cell gets the new value, and the first remaining account
        // is selected.
        const int linha = LinhaDoIndice(m_gradeEmpresa, m_empresaTrabalhadores);
        if (QTableWidgetItem *saldo = m_gradeEmpresa->item(linha, 2)) {
            saldo->setText(C::FormatarSaldo(exclusao.SaldoEmpresa));
            saldo->setData(kChaveOrdem, exclusao.SaldoEmpresa);
        }
        SelecionarLinha(m_gradeTrabalhador, 0);
    }
    // The deletion result's own code is shown as information.
    Mostrar(exclusao.Mensagem, TTipoDialogo::Informacao);
}

// ------------------------------------------------------------------------------ the command

bool ConsultarSaldoRescisorio(QWidget *pai)
{
    try {
        TfrmConsultaSaldoCarregadoIS janela(pai);
        bool carregada = false;
        {
            const UtilitariosTela::TCursorEspera espera;
            // The load runs under a wait cursor that is released before any message.
            carregada = janela.Carregar();
        }
        // A failed load shows "SR" and its code: "0178" as information, anything else as an error.
        // The window is never opened in this case.
        if (!carregada) {
            U::MostrarMensagem(kPrefixo + janela.Mensagem, janela.Mensagem == QLatin1String("0178")
                                                               ? TTipoDialogo::Informacao
                                                               : TTipoDialogo::Erro);
            return false;
        }
        janela.exec();
        // Tells the caller whether anything was deleted while the window was open.
        return janela.Excluiu();
    } catch (const std::exception &erro) {
        // Told here, before it would have to cross the toolkit's event handling.
        U::TratarExcecao(QStringLiteral("frmConsultaSaldoCarregadoIS"), erro);
        return false;
    }
}
