/*
 * Builds the dialog frame the backup and restore windows share: the explanation, a bold stage
 * label, and the Avançar and Cancelar buttons, with Avançar handing over to the subclass's
 * Avancar. A subclass runs its work through Executar, shows progress with MostrarEtapa and reports
 * failures with MostrarFalha.
 */
#include "uJanelaCopia.h"

#include "unDialogos.h"
#include "unUtilitarios.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TJanelaCopia::TJanelaCopia(const QString &titulo, const QString &explicacao, QWidget *pai) : QDialog(pai)
{
    setWindowTitle(titulo);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *texto = new QLabel(explicacao, this);
    texto->setWordWrap(true);
    layout->addWidget(texto);
    m_etapa = new QLabel(this);
    m_etapa->setObjectName(QStringLiteral("lblEtapa"));
    QFont negrito = m_etapa->font();
    negrito.setBold(true);
    m_etapa->setFont(negrito);
    layout->addWidget(m_etapa);
    layout->addStretch();
    auto *botoes = new QDialogButtonBox(this);
    m_avancar = botoes->addButton(QStringLiteral("&Avançar"), QDialogButtonBox::AcceptRole);
    m_avancar->setObjectName(QStringLiteral("btnAvancar"));
    m_cancelar = botoes->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    layout->addWidget(botoes);
    // Through a lambda, so the pure virtual Avancar is reached on the derived object when clicked,
    // never while the frame is being built.
    connect(m_avancar, &QPushButton::clicked, this, [this] { Avancar(); });
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 220);
}

QString TJanelaCopia::Etapa() const
{
    return m_etapa->text();
}

void TJanelaCopia::MostrarEtapa(const QString &texto)
{
    m_etapa->setText(texto);
    // User input is left out, so clicks on the window are not handled in the middle of the work.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TJanelaCopia::Executar(const std::function<void()> &trabalho)
{
    m_avancar->setEnabled(false);
    m_cancelar->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard gives back the cursor and both buttons even when trabalho throws; without it a
    // failure would leave the window locked under the wait cursor.
    const auto devolver = qScopeGuard([this] {
        QApplication::restoreOverrideCursor();
        m_avancar->setEnabled(true);
        m_cancelar->setEnabled(true);
    });
    trabalho();
}

void TJanelaCopia::MostrarFalha(const QString &codigo, const QString &motivo)
{
    TTipoDialogo tipo = TTipoDialogo::Erro;
    QString texto = TUtilitarios::TextoMensagem(QStringLiteral("99") + codigo, tipo);
    // The reason goes below a blank line; an empty reason leaves the coded text alone. The dialog
    // is shown as an error whatever tipo holds.
    if (!motivo.isEmpty())
        texto += QStringLiteral("\n\n") + motivo;
    Dialogos().Mostrar(texto, TTipoDialogo::Erro, 0, Botao::Ok);
}
