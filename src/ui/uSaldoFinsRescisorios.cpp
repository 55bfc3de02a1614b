#include "uSaldoFinsRescisorios.h"

#include "uFramePadrao.h"
#include "uGradeConsulta.h"
#include "unSaldoVinculo.h"
#include "unUtilitarios.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

enum TColuna { Somar, Conta, SituacaoPis, CreditoJuros, Saldo };

QLineEdit *CampoValor(const QString &nome, double valor, QWidget *pai)
{
    auto *campo = new QLineEdit(TextoValor(valor), pai);
    campo->setObjectName(nome);
    campo->setReadOnly(true);
    campo->setAlignment(Qt::AlignRight);
    return campo;
}

QString TextoSituacaoPis(int situacao)
{
    return situacao == 1 ? QStringLiteral("1 - Nome confere") : QStringLiteral("2 - Nome diverge do cadastro");
}

} // namespace

TfrmSaldoFinsRescisorios::TfrmSaldoFinsRescisorios(const TChaveVinculo &chave, double saldoAtual, QWidget *pai)
    : QDialog(pai), m_chave(chave)
{
    setObjectName(QStringLiteral("frmSaldoFinsRescisorios"));
    setWindowTitle(QStringLiteral("Valor Base para Fins Rescisórios"));
    auto *coluna = new QVBoxLayout(this);
    auto *nota = new QLabel(QStringLiteral("Marque as contas da NOLVA que compõem o saldo do trabalhador:"), this);
    nota->setObjectName(QStringLiteral("lblInstrucao"));
    coluna->addWidget(nota);
    m_grade = GradeConsulta::NovaGrade(QStringLiteral("grdContas"),
                                       {QStringLiteral("Somar"), QStringLiteral("Conta NOLVA"),
                                        QStringLiteral("Situação do PIS"), QStringLiteral("Crédito de Juros"),
                                        QStringLiteral("Saldo")},
                                       this);
    m_grade->horizontalHeader()->setSortIndicatorShown(false);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    coluna->addWidget(m_grade, 1);
    auto *somas = new QFormLayout;
    somas->setLabelAlignment(Qt::AlignRight);
    somas->addRow(QStringLiteral("Valor no cadastro:"), CampoValor(QStringLiteral("edtSaldoAtual"), saldoAtual, this));
    m_soma = CampoValor(QStringLiteral("edtSomaContas"), 0.0, this);
    somas->addRow(QStringLiteral("Soma dos saldos carregados:"), m_soma);
    m_escolhido = CampoValor(QStringLiteral("edtSaldoEscolhido"), 0.0, this);
    somas->addRow(QStringLiteral("Soma das contas marcadas:"), m_escolhido);
    coluna->addLayout(somas);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    QPushButton *confirmar = GradeConsulta::NovoBotao(this, botoes, QStringLiteral("C&onfirmar"), "btnConfirmar");
    QPushButton *cancelar = GradeConsulta::NovoBotao(this, botoes, QStringLiteral("&Cancelar"), "btnCancelar");
    coluna->addLayout(botoes);
    connect(confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &QTableWidget::itemChanged, this, [this] { MostrarSomas(); });
    resize(620, 320);
}

bool TfrmSaldoFinsRescisorios::Carregar(QString &mensagem)
{
    if (!ConsultaSaldoCarregado::ListarContasVinculo(m_chave, false, m_contas, mensagem))
        return false;
    const QSignalBlocker bloqueio(m_grade);
    m_grade->setRowCount(static_cast<int>(m_contas.size()));
    for (int linha = 0; linha < m_contas.size(); ++linha) {
        const TContaSaldoCarregada &conta = m_contas.at(linha);
        auto *somar = new QTableWidgetItem;
        somar->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        somar->setCheckState(SaldoVinculo::EntraNoSaldo(conta) ? Qt::Checked : Qt::Unchecked);
        m_grade->setItem(linha, Somar, somar);
        m_grade->setItem(
            linha, Conta,
            GradeConsulta::Celula(QString::number(conta.NumeroEmpregadoNolva), conta.NumeroEmpregadoNolva));
        m_grade->setItem(linha, SituacaoPis,
                         GradeConsulta::Celula(TextoSituacaoPis(conta.SituacaoPIS), conta.SituacaoPIS));
        m_grade->setItem(linha, CreditoJuros,
                         GradeConsulta::Celula(TextoData(conta.DataCreditoJuros), conta.DataCreditoJuros));
        m_grade->setItem(linha, Saldo, GradeConsulta::CelulaValor(TextoValor(conta.Saldo), conta.Saldo));
    }
    m_grade->resizeColumnsToContents();
    m_soma->setText(TextoValor(SaldoVinculo::Soma(m_contas)));
    MostrarSomas();
    return true;
}

QList<bool> TfrmSaldoFinsRescisorios::Escolhidas() const
{
    QList<bool> escolhidas;
    for (int linha = 0; linha < m_grade->rowCount(); ++linha)
        escolhidas << (m_grade->item(linha, Somar)->checkState() == Qt::Checked);
    return escolhidas;
}

double TfrmSaldoFinsRescisorios::SaldoEscolhido() const
{
    // With no account chosen the balance is 0, not every account.
    const QList<bool> escolhidas = Escolhidas();
    return escolhidas.contains(true) ? SaldoVinculo::Soma(m_contas, escolhidas) : 0.0;
}

void TfrmSaldoFinsRescisorios::MostrarSomas()
{
    m_escolhido->setText(TextoValor(SaldoEscolhido()));
}
