#include "uSolicitacaoIS.h"
#include "uUtilitariosTela.h"

#include "uGradeSelecao.h"
#include "unUtilitarios.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace
{

using U = TUtilitarios;

constexpr int kPaginaEmpresa = 0;
constexpr int kPaginaTrabalhador = 1;

QString Inscricao(int tipo, qint64 inscricao)
{
    return tipo == 1 ? U::FormatarInscricao(tipo, inscricao) : U::FormatarNumero12(inscricao);
}

// A row whose first cell keeps the index it stands for.
void Linha(QTableWidget *grade, int indice, const QStringList &celulas)
{
    const int linha = grade->rowCount();
    grade->insertRow(linha);
    for (int c = 0; c < celulas.size(); ++c) {
        auto *item = new QTableWidgetItem(celulas[c]);
        if (c == 0)
            item->setData(Qt::UserRole, indice);
        grade->setItem(linha, c, item);
    }
}

// The indices the rows of a grid stand for: the highlighted ones, or all of them.
QList<int> Indices(const TGradeSelecao *grade, bool todos)
{
    QList<int> linhas;
    if (todos) {
        for (int i = 0; i < grade->rowCount(); ++i)
            linhas << i;
    } else {
        linhas = grade->LinhasSelecionadas();
    }
    QList<int> indices;
    for (const int linha : std::as_const(linhas))
        if (const QTableWidgetItem *item = grade->item(linha, 0))
            indices << item->data(Qt::UserRole).toInt();
    return indices;
}

} // namespace

TfrmSolicitacaoIS::TfrmSolicitacaoIS(QWidget *pai) : QDialog(pai)
{
    setObjectName(QStringLiteral("frmSolicitacaoIS"));
    setWindowTitle(QStringLiteral("Solicitação de Arquivo de Saldo Rescisório"));
    resize(760, 460);

    const QStringList colunasEmpresa{QStringLiteral("Inscrição"), QStringLiteral("Razão Social")};
    const QStringList colunasTrabalhador{QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"),
                                         QStringLiteral("Admissão"), QStringLiteral("Categoria")};
    m_empDisp = new TGradeSelecao(QStringLiteral("GridEmpDisp"), colunasEmpresa, this);
    m_empSel = new TGradeSelecao(QStringLiteral("GridEmpSel"), colunasEmpresa, this);
    m_trabDisp = new TGradeSelecao(QStringLiteral("GridTrabDisp"), colunasTrabalhador, this);
    m_trabSel = new TGradeSelecao(QStringLiteral("GridTrabSel"), colunasTrabalhador, this);
    m_empDisp->DefinirParceira(m_empSel);
    m_empSel->DefinirParceira(m_empDisp);
    m_trabDisp->DefinirParceira(m_trabSel);
    m_trabSel->DefinirParceira(m_trabDisp);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgcSolicitacao"));
    m_paginas->addTab(Par(m_empDisp, m_empSel, QStringLiteral("Empresa")), QStringLiteral("Empresa"));
    auto *paginaTrabalhador = new QWidget(this);
    auto *colunaTrabalhador = new QVBoxLayout(paginaTrabalhador);
    m_empresaAtual = new QLabel(paginaTrabalhador);
    m_empresaAtual->setObjectName(QStringLiteral("lblEmpresa"));
    colunaTrabalhador->addWidget(m_empresaAtual);
    colunaTrabalhador->addWidget(Par(m_trabDisp, m_trabSel, QStringLiteral("Trabalhador")));
    m_paginas->addTab(paginaTrabalhador, QStringLiteral("Trabalhador"));

    auto *coluna = new QVBoxLayout(this);
    coluna->addWidget(m_paginas);
    auto *botoes = new QDialogButtonBox(this);
    m_solicitar = botoes->addButton(QStringLiteral("&Solicitar"), QDialogButtonBox::ActionRole);
    m_solicitar->setObjectName(QStringLiteral("btnSolicitar"));
    QPushButton *fechar = botoes->addButton(QStringLiteral("&Fechar"), QDialogButtonBox::RejectRole);
    fechar->setObjectName(QStringLiteral("btnFechar"));
    m_botoes << m_solicitar << fechar;
    coluna->addWidget(botoes);

    connect(m_solicitar, &QPushButton::clicked, this, &TfrmSolicitacaoIS::btnSolicitarClick);
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_paginas, &QTabWidget::currentChanged, this, &TfrmSolicitacaoIS::MudarPagina);
    // A drop on a grid moves the partner's highlighted rows into it.
    connect(m_empSel, &TGradeSelecao::linhasSoltas, this, [this] { MoverEmpresas(m_empDisp, false); });
    connect(m_empDisp, &TGradeSelecao::linhasSoltas, this, [this] { MoverEmpresas(m_empSel, false); });
    connect(m_trabSel, &TGradeSelecao::linhasSoltas, this, [this] { MoverTrabalhadores(m_trabDisp, false); });
    connect(m_trabDisp, &TGradeSelecao::linhasSoltas, this, [this] { MoverTrabalhadores(m_trabSel, false); });
}

TfrmSolicitacaoIS::~TfrmSolicitacaoIS() = default;

QWidget *TfrmSolicitacaoIS::Par(TGradeSelecao *disponiveis, TGradeSelecao *selecionados, const QString &sufixo)
{
    auto *pagina = new QWidget(this);
    auto *grade = new QGridLayout(pagina);
    grade->addWidget(new QLabel(QStringLiteral("Disponíveis"), pagina), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Selecionados"), pagina), 0, 2);
    grade->addWidget(disponiveis, 1, 0);
    grade->addWidget(selecionados, 1, 2);
    auto *coluna = new QVBoxLayout;
    coluna->addStretch();
    const bool empresa = disponiveis == m_empDisp;
    struct TBotao {
        const char *texto;
        const char *nome;
        bool paraSelecionados;
        bool todos;
    };
    static const TBotao botoes[] = {
        {"Selecionar", "btnSelecionar", true, false},
        {"Selecionar Todos", "btnSelecionarTodos", true, true},
        {"Desmarcar", "btnDesmarcar", false, false},
        {"Desmarcar Todos", "btnDesmarcarTodos", false, true},
    };
    for (const TBotao &b : botoes) {
        auto *botao = new QPushButton(QLatin1String(b.texto), pagina);
        botao->setObjectName(QLatin1String(b.nome) + sufixo);
        coluna->addWidget(botao);
        m_botoes << botao;
        TGradeSelecao *origem = b.paraSelecionados ? disponiveis : selecionados;
        connect(botao, &QPushButton::clicked, this, [this, empresa, origem, todos = b.todos] {
            if (empresa)
                MoverEmpresas(origem, todos);
            else
                MoverTrabalhadores(origem, todos);
        });
    }
    coluna->addStretch();
    grade->addLayout(coluna, 1, 1);
    return pagina;
}

bool TfrmSolicitacaoIS::Carregar()
{
    Mensagem.clear();
    m_empresas.clear();
    m_empresaTrabalhadores = -1;
    QList<TItemSolicitacao> itens;
    TSolicitacaoSaldoRecisorio solicitacao;
    if (!solicitacao.ListarSolicitaveis(itens)) {
        Mensagem = solicitacao.Mensagem;
        return false;
    }
    // The listing comes ordered by employer: a new employer starts where the inscription changes.
    for (const TItemSolicitacao &item : std::as_const(itens)) {
        if (m_empresas.isEmpty() || !item.MesmaEmpresa(m_empresas.last().Vinculos.first()))
            m_empresas.append({.TipoInscricao = item.TipoInscricao,
                               .Inscricao = item.Inscricao,
                               .RazaoSocial = item.RazaoSocial,
                               .Selecionada = false,
                               .Vinculos = {},
                               .VinculosSelecionados = {}});
        m_empresas.last().Vinculos << item;
        m_empresas.last().VinculosSelecionados << true;
    }
    PreencherEmpresas();
    return true;
}

void TfrmSolicitacaoIS::PreencherEmpresas()
{
    for (TGradeSelecao *grade : {m_empDisp, m_empSel})
        grade->setRowCount(0);
    for (int i = 0; i < m_empresas.size(); ++i) {
        const TEmpresa &e = m_empresas[i];
        Linha(e.Selecionada ? m_empSel : m_empDisp, i, {Inscricao(e.TipoInscricao, e.Inscricao), e.RazaoSocial});
    }
    for (TGradeSelecao *grade : {m_empDisp, m_empSel})
        grade->resizeColumnToContents(0);
}

void TfrmSolicitacaoIS::PreencherTrabalhadores()
{
    for (TGradeSelecao *grade : {m_trabDisp, m_trabSel})
        grade->setRowCount(0);
    if (m_empresaTrabalhadores < 0 || m_empresaTrabalhadores >= m_empresas.size()) {
        m_empresaAtual->clear();
        return;
    }
    const TEmpresa &e = m_empresas[m_empresaTrabalhadores];
    m_empresaAtual->setText(Inscricao(e.TipoInscricao, e.Inscricao) + QStringLiteral(" - ") + e.RazaoSocial);
    for (int i = 0; i < e.Vinculos.size(); ++i) {
        const TItemSolicitacao &v = e.Vinculos[i];
        Linha(e.VinculosSelecionados[i] ? m_trabSel : m_trabDisp, i,
              {U::FormatarPIS(QString::number(v.PIS).rightJustified(11, QLatin1Char('0'))), v.NomeEmpregado,
               U::DataParaTexto(v.Admissao), QString::number(v.Categoria)});
    }
    for (TGradeSelecao *grade : {m_trabDisp, m_trabSel})
        grade->resizeColumnsToContents();
}

void TfrmSolicitacaoIS::MoverEmpresas(TGradeSelecao *origem, bool todas)
{
    const bool selecionar = origem == m_empDisp;
    for (const int i : Indices(origem, todas))
        if (i >= 0 && i < m_empresas.size())
            m_empresas[i].Selecionada = selecionar;
    if (m_empresaTrabalhadores >= 0 && !m_empresas[m_empresaTrabalhadores].Selecionada)
        m_empresaTrabalhadores = -1;
    PreencherEmpresas();
}

void TfrmSolicitacaoIS::MoverTrabalhadores(TGradeSelecao *origem, bool todos)
{
    if (m_empresaTrabalhadores < 0)
        return;
    const bool selecionar = origem == m_trabDisp;
    QList<bool> &selecionados = m_empresas[m_empresaTrabalhadores].VinculosSelecionados;
    for (const int i : Indices(origem, todos))
        if (i >= 0 && i < selecionados.size())
            selecionados[i] = selecionar;
    PreencherTrabalhadores();
}

int TfrmSolicitacaoIS::EmpresaDaPaginaTrabalhador()
{
    QList<int> linhas = m_empSel->LinhasSelecionadas();
    // With one employer selected there is no doubt about which one is meant.
    if (linhas.isEmpty() && m_empSel->rowCount() == 1)
        linhas << 0;
    if (linhas.isEmpty()) {
        Mostrar(QStringLiteral("0116"));
        return -1;
    }
    if (linhas.size() > 1) {
        Mostrar(QStringLiteral("0403"));
        return -1;
    }
    const QTableWidgetItem *item = m_empSel->item(linhas.first(), 0);
    const int indice = item ? item->data(Qt::UserRole).toInt() : -1;
    if (indice < 0 || indice >= m_empresas.size() || m_empresas[indice].Vinculos.isEmpty()) {
        Mostrar(QStringLiteral("0350"), true);
        return -1;
    }
    return indice;
}

void TfrmSolicitacaoIS::MudarPagina(int pagina)
{
    if (pagina != kPaginaTrabalhador)
        return;
    const int empresa = EmpresaDaPaginaTrabalhador();
    if (empresa < 0) {
        const QSignalBlocker bloqueio(m_paginas);
        m_paginas->setCurrentIndex(kPaginaEmpresa);
        return;
    }
    m_empresaTrabalhadores = empresa;
    PreencherTrabalhadores();
}

void TfrmSolicitacaoIS::Mostrar(const QString &codigo, bool erro)
{
    U::MostrarMensagem(QStringLiteral("SS") + codigo, erro ? TTipoDialogo::Erro : TTipoDialogo::Aviso);
}

void TfrmSolicitacaoIS::HabilitarBotoes(bool ativo)
{
    for (QPushButton *botao : std::as_const(m_botoes))
        botao->setEnabled(ativo);
}

void TfrmSolicitacaoIS::btnSolicitarClick()
{
    m_identificador.clear();
    QList<TItemSolicitacao> itens;
    bool algumaEmpresa = false;
    for (const TEmpresa &e : std::as_const(m_empresas)) {
        if (!e.Selecionada)
            continue;
        algumaEmpresa = true;
        const qsizetype antes = itens.size();
        for (int i = 0; i < e.Vinculos.size(); ++i)
            if (e.VinculosSelecionados[i])
                itens << e.Vinculos[i];
        if (itens.size() == antes) {
            Mostrar(QStringLiteral("0228"));
            return;
        }
    }
    if (!algumaEmpresa) {
        Mostrar(QStringLiteral("0116"));
        return;
    }

    TSolicitacaoSaldoRecisorio solicitacao;
    // The file is chosen before the hourglass, which would otherwise stand over the dialog.
    solicitacao.Destino = solicitacao.EscolherDestino();
    if (solicitacao.Destino.isEmpty())
        return;
    bool ok = false;
    {
        UtilitariosTela::TCursorEspera espera;
        HabilitarBotoes(false);
        ok = solicitacao.Gerar(itens);
        HabilitarBotoes(true);
    }
    if (!ok) {
        if (!solicitacao.Mensagem.isEmpty())
            Mostrar(solicitacao.Mensagem, true);
        return;
    }
    m_identificador = solicitacao.Identificador;
    InformarSolicitacaoGravada(solicitacao);
    accept();
}

void InformarSolicitacaoGravada(const TSolicitacaoSaldoRecisorio &solicitacao)
{
    InformarArquivoGravado(QStringLiteral("A solicitação de saldo rescisório (%1 vínculo(s)) foi gravada em")
                               .arg(solicitacao.QuantidadeVinculos),
                           solicitacao.NomeArquivo);
}

void SolicitarSaldoRescisorio(QWidget *pai, int linhasArvore)
{
    try {
        if (linhasArvore <= 1) {
            U::MostrarMensagem(QStringLiteral("SS0088"), TTipoDialogo::Informacao);
            return;
        }
        TfrmSolicitacaoIS janela(pai);
        bool carregada = false;
        {
            UtilitariosTela::TCursorEspera espera;
            carregada = janela.Carregar();
        }
        if (!carregada) {
            U::MostrarMensagem(QStringLiteral("SS") + janela.Mensagem, TTipoDialogo::Informacao);
            return;
        }
        janela.exec();
    } catch (const std::exception &erro) {
        // Told here, before it would have to cross the toolkit's event handling.
        U::TratarExcecao(QStringLiteral("frmSolicitacaoIS"), erro);
    }
}
