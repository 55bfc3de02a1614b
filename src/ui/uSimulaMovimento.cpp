#include "uSimulaMovimento.h"

#include "uGradeConsulta.h"
#include "uMemoriaCalculo.h"
#include "unUtilitarios.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

using U = TUtilitarios;

// A read-only grid whose money columns always fit their widest amount, right aligned, whatever
// the window's width; the text column (-1: none) takes the room that is left, and a grid wider
// than its window scrolls.
QTableWidget *Grade(QWidget *pai, const char *nome, const QStringList &titulos, int colunaTexto,
                    std::initializer_list<int> colunasValor)
{
    auto *grade = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    grade->setObjectName(QLatin1String(nome));
    grade->setHorizontalHeaderLabels(titulos);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->verticalHeader()->setVisible(false);
    QHeaderView *cabecalho = grade->horizontalHeader();
    // Every row is measured, not only the first thousand: the widest amount may be anywhere.
    cabecalho->setResizeContentsPrecision(-1);
    if (colunaTexto >= 0)
        cabecalho->setSectionResizeMode(colunaTexto, QHeaderView::Stretch);
    for (const int coluna : colunasValor) {
        cabecalho->setSectionResizeMode(coluna, QHeaderView::ResizeToContents);
        grade->horizontalHeaderItem(coluna)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    GradeConsulta::PermitirExportarCsv(grade, QStringLiteral("simulacao.csv"));
    return grade;
}

void Celula(QTableWidget *grade, int linha, int coluna, const QString &texto)
{
    grade->setItem(linha, coluna, new QTableWidgetItem(texto));
}

// An amount: shown as Brazilians write it, right-aligned, its number kept for the CSV export.
void CelulaValor(QTableWidget *grade, int linha, int coluna, double valor)
{
    auto *item = new QTableWidgetItem(TfrmSimulaMovimento::Valor(valor));
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setData(GradeConsulta::ChaveOrdem, valor);
    grade->setItem(linha, coluna, item);
}

const char *const kParcelas[] = {"406", "407", "408", "400"};

} // namespace

TfrmSimulaMovimento::TfrmSimulaMovimento(TResultadoSimulacao resultado, QWidget *pai)
    : QDialog(pai), m_resultado(std::move(resultado))
{
    setObjectName(QStringLiteral("frmSimulaMovimento"));
    setWindowTitle(QStringLiteral("Simulação de Cálculo TORV"));
    resize(640, 420);
    auto *coluna = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("pgcSimulacao"));
    m_empresas =
        Grade(this, "strgrdEmpresa",
              {QStringLiteral("Inscrição"), QStringLiteral("Razão Social"), QStringLiteral("Data Prevista Pgto"),
               QStringLiteral("Valor a Recolher"), QStringLiteral("Tipo")},
              1, {3});
    m_empresas->setColumnHidden(4, true);
    m_trabalhadores = Grade(
        this, "strgrdTrabalhador",
        {QStringLiteral("PIS/PASEP"), QStringLiteral("Nome"), QStringLiteral("Admissão"), QStringLiteral("Valor")}, 1,
        {3});
    m_paginas->addTab(m_empresas, QStringLiteral("Empresa"));
    auto *paginaTrabalhador = new QWidget(this);
    auto *colunaTrabalhador = new QVBoxLayout(paginaTrabalhador);
    colunaTrabalhador->addWidget(m_trabalhadores);
    auto *detalhes = new QPushButton(QStringLiteral("&Detalhes"), paginaTrabalhador);
    detalhes->setObjectName(QStringLiteral("btnDetalhes"));
    colunaTrabalhador->addWidget(detalhes, 0, Qt::AlignRight);
    m_paginas->addTab(paginaTrabalhador, QStringLiteral("Trabalhador"));
    coluna->addWidget(m_paginas);
    auto *fechar = new QDialogButtonBox(QDialogButtonBox::Close, this);
    fechar->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fechar"));
    auto *memoria = fechar->addButton(QStringLiteral("&Memória de Cálculo"), QDialogButtonBox::ActionRole);
    memoria->setObjectName(QStringLiteral("btnMemoriaCalculo"));
    connect(memoria, &QPushButton::clicked, this, [this] { MostrarMemoriaCalculo(this, FiltroMemoria()); });
    coluna->addWidget(fechar);

    connect(fechar, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(detalhes, &QPushButton::clicked, this, &TfrmSimulaMovimento::btnDetalhesClick);
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1)
            PreencherTrabalhadores();
    });
    PreencherEmpresas();
}

TfrmSimulaMovimento::~TfrmSimulaMovimento() = default;

QString TfrmSimulaMovimento::Valor(double valor)
{
    return U::FormatarMoeda(valor);
}

QString TfrmSimulaMovimento::Inscricao(int tipo, qint64 inscricao)
{
    return tipo == 1 ? U::FormatarInscricao(tipo, inscricao) : U::FormatarNumero12(inscricao);
}

void TfrmSimulaMovimento::PreencherEmpresas()
{
    m_empresas->setRowCount(static_cast<int>(m_resultado.Empresas.size()));
    const QString data = U::DataParaTexto(m_resultado.DataPagamento);
    for (int i = 0; i < m_resultado.Empresas.size(); ++i) {
        const TEmpresaSimulada &e = m_resultado.Empresas[i];
        Celula(m_empresas, i, 0, Inscricao(e.TipoInscricao, e.Inscricao));
        Celula(m_empresas, i, 1, e.RazaoSocial.toUpper());
        Celula(m_empresas, i, 2, data);
        CelulaValor(m_empresas, i, 3, e.Total);
        Celula(m_empresas, i, 4, QString::number(e.TipoInscricao));
    }
    m_empresas->resizeColumnsToContents();
    if (m_empresas->rowCount() > 0)
        m_empresas->selectRow(0);
}

void TfrmSimulaMovimento::PreencherTrabalhadores()
{
    m_linhasTrabalhador.clear();
    const int linha = m_empresas->currentRow();
    if (linha >= 0 && linha < m_resultado.Empresas.size()) {
        const TEmpresaSimulada &e = m_resultado.Empresas[linha];
        for (const TVinculoSimulado &v : std::as_const(m_resultado.Vinculos))
            if (v.Chave.TipoInscricao == e.TipoInscricao && v.Chave.Inscricao == e.Inscricao)
                m_linhasTrabalhador << &v;
    }
    m_trabalhadores->setRowCount(static_cast<int>(m_linhasTrabalhador.size()));
    for (int i = 0; i < m_linhasTrabalhador.size(); ++i) {
        const TVinculoSimulado &v = *m_linhasTrabalhador[i];
        Celula(m_trabalhadores, i, 0, U::FormatarPIS(QStringLiteral("%1").arg(v.Chave.PIS, 11, 10, QLatin1Char('0'))));
        Celula(m_trabalhadores, i, 1, v.Nome);
        Celula(m_trabalhadores, i, 2, U::DataParaTexto(v.Chave.DataAdmissao));
        CelulaValor(m_trabalhadores, i, 3, v.Total);
    }
    m_trabalhadores->resizeColumnsToContents();
    if (m_trabalhadores->rowCount() > 0)
        m_trabalhadores->selectRow(0);
}

TFiltroCalculo TfrmSimulaMovimento::FiltroMemoria() const
{
    TFiltroCalculo filtro;
    filtro.SoRecolhimento = true;
    if (m_paginas->currentIndex() == 1) {
        if (const TVinculoSimulado *v = TrabalhadorSelecionado()) {
            filtro.Inscricao = v->Chave.Inscricao;
            filtro.PIS = v->Chave.PIS;
            filtro.Admissao = v->Chave.DataAdmissao;
            return filtro;
        }
    }
    const int linha = m_empresas->currentRow();
    if (linha >= 0 && linha < m_resultado.Empresas.size())
        filtro.Inscricao = m_resultado.Empresas[linha].Inscricao;
    return filtro;
}

const TVinculoSimulado *TfrmSimulaMovimento::TrabalhadorSelecionado() const
{
    const int linha = m_trabalhadores->currentRow();
    return linha >= 0 && linha < m_linhasTrabalhador.size() ? m_linhasTrabalhador[linha] : nullptr;
}

QDialog *TfrmSimulaMovimento::CriarDetalhes()
{
    const TVinculoSimulado *v = TrabalhadorSelecionado();
    if (!v)
        return nullptr;
    auto *janela = new QDialog(this);
    janela->setObjectName(QStringLiteral("frmDetalhesRecolhimento"));
    janela->setWindowTitle(QStringLiteral("Detalhes do Recolhimento por Empregado"));
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->resize(720, 260);
    auto *coluna = new QVBoxLayout(janela);
    const QString pis = U::FormatarPIS(QStringLiteral("%1").arg(v->Chave.PIS, 11, 10, QLatin1Char('0')));
    coluna->addWidget(new QLabel(QStringLiteral("%1 - PIS/PASEP %2 - Categoria %3 - Movimentação %4")
                                     .arg(v->Nome, pis)
                                     .arg(v->Chave.Categoria, 2, 10, QLatin1Char('0'))
                                     .arg(U::DataParaTexto(v->DataMovimentacao)),
                                 janela));
    auto *grade = Grade(janela, "strgrdDetalhes",
                        {QStringLiteral("Parcela"), QStringLiteral("Base"), QStringLiteral("Vencimento"),
                         QStringLiteral("Depósito"), QStringLiteral("JAM"), QStringLiteral("Multa"),
                         QStringLiteral("Contribuição"), QStringLiteral("Multa Contribuição"), QStringLiteral("Total")},
                        -1, {1, 3, 4, 5, 6, 7, 8});
    const double bases[] = {v->Remuneracao406, v->Remuneracao407, v->Remuneracao408, v->Parcelas[3].ParcelaBase};
    grade->setRowCount(5);
    double soma = 0.0;
    for (int i = 0; i < 4; ++i) {
        const TParcela &p = v->Parcelas[i];
        const double total = p.Deposito + p.Jam + p.Multa + p.Contribuicao + p.MultaContribuicao;
        soma += total;
        Celula(grade, i, 0, QLatin1String(kParcelas[i]));
        CelulaValor(grade, i, 1, bases[i]);
        Celula(grade, i, 2, Datas::Vazia(p.DataDevida) ? QString() : U::DataParaTexto(p.DataDevida));
        CelulaValor(grade, i, 3, p.Deposito);
        CelulaValor(grade, i, 4, p.Jam);
        CelulaValor(grade, i, 5, p.Multa);
        CelulaValor(grade, i, 6, p.Contribuicao);
        CelulaValor(grade, i, 7, p.MultaContribuicao);
        CelulaValor(grade, i, 8, total);
    }
    Celula(grade, 4, 0, QStringLiteral("Total"));
    CelulaValor(grade, 4, 8, soma);
    grade->resizeColumnsToContents();
    coluna->addWidget(grade);
    auto *fechar = new QDialogButtonBox(QDialogButtonBox::Close, janela);
    fechar->button(QDialogButtonBox::Close)->setText(QStringLiteral("&Fechar"));
    connect(fechar, &QDialogButtonBox::rejected, janela, &QDialog::reject);
    coluna->addWidget(fechar);
    return janela;
}

void TfrmSimulaMovimento::btnDetalhesClick()
{
    if (QDialog *janela = CriarDetalhes())
        janela->exec();
}
