/*
 * Builds a read-only dialog that lists the loaded balance rows of one bond and fills it on demand.
 * The constructor only lays out the six-column grid, the read-only sum field (starting at zero)
 * and the Fechar button, and keeps the bond key. Carregar must be called afterwards: it queries
 * the rows, fills the grid, widens the window to fit and sets the sum. Fechar simply accepts the
 * dialog.
 */
#include "uOcorrenciaSaldo.h"

#include "uFramePadrao.h"
#include "uGradeConsulta.h"
#include "unSaldoVinculo.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmOcorrenciaSaldo::TfrmOcorrenciaSaldo(const TChaveVinculo &chave, const QString &trabalhador, QWidget *pai)
    : QDialog(pai), m_chave(chave)
{
    setObjectName(QStringLiteral("frmOcorrenciaSaldo"));
    setWindowTitle(QStringLiteral("Ocorrência de Saldo"));
    auto *coluna = new QVBoxLayout(this);
    auto *rotulo = new QLabel(trabalhador, this);
    rotulo->setObjectName(QStringLiteral("lblPIS_Nome"));
    coluna->addWidget(rotulo);
    m_grade = GradeConsulta::NovaGrade(QStringLiteral("grdOcorrencias"),
                                       {QStringLiteral("Conta NOLVA"), QStringLiteral("Nome na NOLVA"),
                                        QStringLiteral("Maior Competência"), QStringLiteral("Gravação do Arquivo"),
                                        QStringLiteral("Saldo"), QStringLiteral("Ocorrência")},
                                       this, 0);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    m_grade->setWordWrap(false);
    coluna->addWidget(m_grade, 1);
    auto *soma = new QFormLayout;
    soma->setLabelAlignment(Qt::AlignRight);
    m_soma = new QLineEdit(TextoValor(0.0), this);
    m_soma->setObjectName(QStringLiteral("edtSomaSaldos"));
    m_soma->setReadOnly(true);
    m_soma->setAlignment(Qt::AlignRight);
    soma->addRow(QStringLiteral("Soma dos saldos:"), m_soma);
    coluna->addLayout(soma);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    QPushButton *fechar = GradeConsulta::NovoBotao(this, botoes, QStringLiteral("&Fechar"), "btnFechar");
    coluna->addLayout(botoes);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 300);
}

bool TfrmOcorrenciaSaldo::Carregar(QString &mensagem)
{
    QList<TContaSaldoCarregada> contas;
    // On failure, mensagem carries what ListarContasVinculo set, and the grid is left empty.
    if (!ConsultaSaldoCarregado::ListarContasVinculo(m_chave, true, contas, mensagem))
        return false;
    // An empty result is also reported as a failure, with code 0092, so the caller can tell it
    // apart from a query error only by the code.
    if (contas.isEmpty()) {
        mensagem = QStringLiteral("0092");
        return false;
    }
    const QHash<int, QString> situacoesEmpresa = SaldoVinculo::SituacoesContaEmpresa();
    // Sorting is off while cells are set, so an item placed in a sorted table cannot move its row
    // and scatter the later cells of the same line; it is switched back on once every row is
    // filled.
    m_grade->setSortingEnabled(false);
    m_grade->setRowCount(static_cast<int>(contas.size()));
    for (int linha = 0; linha < contas.size(); ++linha) {
        const TContaSaldoCarregada &c = contas.at(linha);
        const QString competencia = SaldoVinculo::Competencia(c);
        // An account the bank did not find has no number.
        const QString numero = c.NumeroEmpregadoNolva > 0 ? QString::number(c.NumeroEmpregadoNolva) : QString();
        // The column sorts by the raw number, so a not-found account sorts by its zero or negative
        // value even though its cell is blank.
        m_grade->setItem(linha, 0, GradeConsulta::Celula(numero, c.NumeroEmpregadoNolva));
        m_grade->setItem(linha, 1, GradeConsulta::Celula(c.Nome, c.Nome));
        // The sort key of year Y and month M is Y*100+M; as M stays under 100, every month of a
        // later year sorts after every month of an earlier one.
        m_grade->setItem(linha, 2,
                         GradeConsulta::Celula(competencia, c.AnoMaiorCompetencia * 100 + c.MesMaiorCompetencia));
        m_grade->setItem(linha, 3, GradeConsulta::Celula(TextoData(c.DataGravacao), c.DataGravacao));
        m_grade->setItem(linha, 4, GradeConsulta::CelulaValor(TextoValor(c.Saldo), c.Saldo));
        const QString ocorrencia = SaldoVinculo::Ocorrencia(c, situacoesEmpresa);
        m_grade->setItem(linha, 5, GradeConsulta::Celula(ocorrencia, ocorrencia));
    }
    m_grade->setSortingEnabled(true);
    m_grade->resizeColumnsToContents();
    // Wide enough for every finding on its one line.
    int largura = m_grade->frameWidth() * 2 + 40;
    for (int coluna = 0; coluna < m_grade->columnCount(); ++coluna)
        largura += m_grade->columnWidth(coluna);
    // The window only grows, and is never made narrower than it already is.
    resize(qMax(width(), largura), height());
    // The total comes from SaldoVinculo::Soma over all the loaded rows, not from what the grid
    // shows.
    m_soma->setText(TextoValor(SaldoVinculo::Soma(contas)));
    return true;
}
