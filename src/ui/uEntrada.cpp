/*
 * The first-run entry dialog: the user picks between importing a payroll file, typing the
 * responsible party in an embedded editor, or restoring a backup, and Avancar dispatches on the
 * checked option. The work itself comes from the TAcoes callbacks given to the constructor, and an
 * option whose callback is empty shows a not-available notice instead. The dialog closes with
 * accept() only when the chosen action succeeds, so the caller can tell a finished setup from a
 * cancellation.
 */
#include "uEntrada.h"

#include "uCentralizar.h"
#include "uImportarFolha.h"
#include "unDialogos.h"
#include "unSistema.h"
#include "unUtilitarios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

// The title bar has no close button, so apart from Escape the dialog ends through Cancelar
// (reject) or a successful action (accept).
TfrmEntrada::TfrmEntrada(TAcoes acoes, QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_acoes(std::move(acoes))
{
    setObjectName(QStringLiteral("frmEntrada"));
    setWindowTitle(QString::fromUtf8(TituloSistema));

    auto *layout = new QVBoxLayout(this);
    m_painelOpcoes = new QWidget(this);
    m_painelOpcoes->setObjectName(QStringLiteral("pnlOpcoes"));
    auto *opcoes = new QVBoxLayout(m_painelOpcoes);
    auto *explicacao1 = new QLabel(QStringLiteral("Esta é a primeira vez que o sistema está sendo executado. Para continuar \n"
                                                  "é necessário que os dados do responsável sejam cadastrados."),
                                   m_painelOpcoes);
    auto *explicacao2 = new QLabel(QStringLiteral("Você pode optar por importar os dados de uma folha de pagamento ou \n"
                                                  "cadastrá-los através de formulário, ou restaurar Backup da base."),
                                   m_painelOpcoes);
    opcoes->addWidget(explicacao1);
    opcoes->addWidget(explicacao2);

    auto *grupo = new QGroupBox(QStringLiteral("Escolha uma das Opções"), m_painelOpcoes);
    auto *radios = new QVBoxLayout(grupo);
    m_importar = new QRadioButton(QStringLiteral("Importar Folha de Pagamento"), grupo);
    m_responsavel = new QRadioButton(QStringLiteral("Cadastrar Responsável"), grupo);
    m_restaurar = new QRadioButton(QStringLiteral("Restaurar Backup"), grupo);
    m_restaurarAntigo = new QRadioButton(QStringLiteral("Restaurar Backup versão 1.3.3"), grupo);
    m_restaurarAntigo->setVisible(false);
    m_restaurarAntigo->setEnabled(false);
    m_importar->setChecked(true);
    radios->addWidget(m_importar);
    radios->addWidget(m_responsavel);
    radios->addWidget(m_restaurar);
    radios->addWidget(m_restaurarAntigo);
    opcoes->addWidget(grupo);
    layout->addWidget(m_painelOpcoes);

    // The editor panel starts empty; CadastrarResponsavel creates the editor inside it on first
    // use.
    m_painelEditor = new QWidget(this);
    m_painelEditor->setObjectName(QStringLiteral("pnlEditor"));
    new QVBoxLayout(m_painelEditor);
    m_painelEditor->setVisible(false);
    layout->addWidget(m_painelEditor, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    m_voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    m_avancar = new QPushButton(QStringLiteral("&Avançar"), this);
    m_cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_voltar->setObjectName(QStringLiteral("btnVoltar"));
    m_avancar->setObjectName(QStringLiteral("btnAvancar"));
    m_cancelar->setObjectName(QStringLiteral("btnCancelar"));
    m_voltar->setVisible(false);
    m_avancar->setDefault(true);
    botoes->addWidget(m_voltar);
    botoes->addWidget(m_avancar);
    botoes->addWidget(m_cancelar);
    layout->addLayout(botoes);

    connect(m_avancar, &QPushButton::clicked, this, &TfrmEntrada::Avancar);
    connect(m_voltar, &QPushButton::clicked, this, &TfrmEntrada::Voltar);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);

    // The width is fixed at 540, and the height switches between AlturaNormal and AlturaEditor as
    // the panels change.
    setFixedSize(540, AlturaNormal);
}

void TfrmEntrada::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    centralizarForm(this);
    m_avancar->setFocus();
}

void TfrmEntrada::Avancar()
{
    if (m_importar->isChecked()) {
        if (IndicesProntos())
            ImportarFolha();
    } else if (m_responsavel->isChecked())
        CadastrarResponsavel();
    else if (m_restaurar->isChecked())
        RestaurarBackup();
}

void TfrmEntrada::Voltar()
{
    m_painelEditor->setVisible(false);
    m_painelOpcoes->setVisible(true);
    m_voltar->setVisible(false);
    setFixedSize(width(), AlturaNormal);
    centralizarForm(this);
}

void TfrmEntrada::Indisponivel()
{
    QMessageBox::information(this, QString::fromUtf8(TituloSistema),
                             QStringLiteral("Esta opção ainda não está disponível nesta versão do programa."));
}

bool TfrmEntrada::IndicesProntos()
{
    // Without a check callback the indices count as present; with one that answers true, the
    // import goes on straight away.
    if (!m_acoes.indicesCarregados || m_acoes.indicesCarregados())
        return true;
    const int resposta = Dialogos().Mostrar(
        QStringLiteral("O pacote de índices do FGTS ainda não foi importado, e sem ele nenhuma data de recolhimento "
                       "da folha de pagamento pode ser aceita.\n\nDeseja importar agora o pacote de índices "
                       "(IND_TORV.ZIP)? Depois dele a importação da folha continua."),
        TTipoDialogo::Confirmacao, 0, Botao::SimNao);
    // Declining, or having no import callback, stops before the payroll file is chosen.
    if (resposta != Resposta::Sim || !m_acoes.importarIndices)
        return false;
    m_acoes.importarIndices(this);
    // The check runs again after the import, so an index import that failed or was cancelled still
    // blocks the payroll.
    return m_acoes.indicesCarregados();
}

void TfrmEntrada::ImportarFolha()
{
    // Both panels are disabled during the import so the options cannot change under it.
    m_painelOpcoes->setEnabled(false);
    m_painelEditor->setEnabled(false);
    // The panels come back even when the import raises: the window stays open after the error.
    const auto reabilitar = qScopeGuard([this] {
        m_painelOpcoes->setEnabled(true);
        m_painelEditor->setEnabled(true);
    });
    // A file-chooser callback takes the place of the built-in chooser; an empty name means the
    // user gave up, and nothing is imported.
    const QString arquivo =
        m_acoes.escolherFolha
            ? m_acoes.escolherFolha(this)
            : EscolherArquivoFolha(this, QStringLiteral("Selecione o arquivo de folha de pagamento para importação"));
    if (!arquivo.isEmpty()) {
        if (!m_acoes.importarFolha)
            Indisponivel();
        else if (m_acoes.importarFolha(this, arquivo))
            accept();
    }
}

void TfrmEntrada::CadastrarResponsavel()
{
    if (!m_acoes.criarEditorResponsavel) {
        Indisponivel();
        return;
    }
    // The editor is created once and kept, so its typed fields survive Voltar and a later return.
    if (!m_editor) {
        m_editor = m_acoes.criarEditorResponsavel(m_painelEditor);
        m_painelEditor->layout()->addWidget(m_editor);
    }
    setFixedSize(width(), AlturaEditor);
    m_voltar->setVisible(true);
    centralizarForm(this);
    // The first press of Avancar only switches to the editor; a press with the editor already
    // showing tries to store it.
    if (!m_painelEditor->isVisible()) {
        m_painelOpcoes->setVisible(false);
        m_painelEditor->setVisible(true);
        return;
    }
    // A failed or absent store leaves the editor open for correction.
    if (m_acoes.gravarResponsavel && m_acoes.gravarResponsavel(m_editor))
        accept();
}

void TfrmEntrada::RestaurarBackup()
{
    if (!m_acoes.restaurarBackup) {
        Indisponivel();
        return;
    }
    // Success is judged by whether an employer exists afterwards, not by the call itself, so a
    // restore that raised may still close the dialog.
    try {
        m_acoes.restaurarBackup(this);
    } catch (const std::exception &) {
        // the restore window has reported its own failure
    }
    if (Sistema::ExisteEmpresa())
        accept();
}
