/*
 * Builds the dialog that asks for a month, a year and a remuneration. When Salvar is clicked, it
 * hands the three texts to GravacaoComplemento::Conferir together with the record it was given. If
 * the check passes, the dialog is accepted. If it fails, the failure's code is shown after the
 * caller's prefix, and the focus moves to the child widget whose objectName matches the failure's
 * field.
 */
#include "uAdicionarCompetencia.h"

#include "uFramePadrao.h"
#include "unGravacaoComplemento.h"
#include "unTComplementoSaldo.h"
#include "unUtilitarios.h"

#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

TfrmAdicionarCompetencia::TfrmAdicionarCompetencia(TComplementoSaldo &complemento, const QString &prefixo, QWidget *pai)
    : QDialog(pai), m_complemento(complemento), m_prefixo(prefixo)
{
    setObjectName(QStringLiteral("frmAdicionarCompetencia"));
    setWindowTitle(QStringLiteral("Adicionar Competência"));
    auto *campos = new QFormLayout(this);
    m_mes = new QComboBox(this);
    m_mes->setObjectName(QStringLiteral("cmbMes"));
    // Two-digit texts, "01" to "12", which is the form that currentText passes on to Conferir.
    for (int mes = 1; mes <= 12; ++mes)
        m_mes->addItem(QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')));
    m_ano = new QComboBox(this);
    m_ano->setObjectName(QStringLiteral("cmbAno"));
    // Years run from 1967 up to the current year, read when the dialog is built.
    for (int ano = 1967; ano <= QDate::currentDate().year(); ++ano)
        m_ano->addItem(QString::number(ano));
    // Both lists start with no choice, so currentText is empty until the user picks a month and a
    // year.
    m_mes->setCurrentIndex(-1);
    m_ano->setCurrentIndex(-1);
    m_remuneracao = new QLineEdit(TextoValor(0.0), this);
    m_remuneracao->setObjectName(QStringLiteral("edtRemuneracao"));
    m_remuneracao->setAlignment(Qt::AlignRight);
    // Accepts digits and dots, then an optional comma with at most two decimals, for example
    // "1.234,56". A third decimal or a letter is refused as it is typed.
    m_remuneracao->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*(,[0-9]{0,2})?")), m_remuneracao));
    campos->addRow(QStringLiteral("Mês:"), m_mes);
    campos->addRow(QStringLiteral("Ano:"), m_ano);
    campos->addRow(QStringLiteral("Remuneração:"), m_remuneracao);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *salvar = new QPushButton(QStringLiteral("&Salvar"), this);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    botoes->addWidget(salvar);
    botoes->addWidget(cancelar);
    campos->addRow(botoes);
    connect(salvar, &QPushButton::clicked, this, &TfrmAdicionarCompetencia::Salvar);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmAdicionarCompetencia::Salvar()
{
    const TFalhaCadastro falha =
        GravacaoComplemento::Conferir(m_complemento, m_mes->currentText(), m_ano->currentText(), m_remuneracao->text());
    if (!falha.Falhou()) {
        accept();
        return;
    }
    TUtilitarios::MostrarMensagem(m_prefixo + falha.Codigo, TTipoDialogo::Erro);
    // The field name is looked up among this dialog's children by objectName, such as cmbMes or
    // edtRemuneracao. A name that matches no child leaves the focus where it is.
    if (auto *campo = findChild<QWidget *>(falha.Campo))
        campo->setFocus();
}
