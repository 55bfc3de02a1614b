#include "uImportarIndices.h"

#include "unImportacaoIndices.h"
#include "unUtilitarios.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QScopeGuard>
#include <QVBoxLayout>

TDialogoPacoteIndices::TDialogoPacoteIndices(QWidget *pai) : QFileDialog(pai)
{
    setObjectName(QStringLiteral("dlgPacoteIndices"));
    setWindowTitle(QStringLiteral("Importar arquivo de índice..."));
    setNameFilter(QStringLiteral("Arquivos de importação (*.zip)"));
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    // The overridden accept() runs only in Qt's own dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    selectFile(QStringLiteral("IND_TORV.zip"));
}

void TDialogoPacoteIndices::accept()
{
    const QStringList escolhidos = selectedFiles();
    const QString arquivo = escolhidos.value(0);
    if (!arquivo.isEmpty() && TImportacaoIndices::NomePacoteAceito(arquivo) && QFileInfo(arquivo).isFile()) {
        QFileDialog::accept();
        return;
    }
    QMessageBox::information(this, windowTitle(),
                             QStringLiteral("Escolha o pacote de índices: IndicesTORV.zip ou IND_TORV.ZIP."));
}

QString TDialogoPacoteIndices::Escolher(QWidget *pai)
{
    TDialogoPacoteIndices dialogo(pai);
    return dialogo.exec() == QDialog::Accepted ? dialogo.selectedFiles().value(0) : QString();
}

TfrmAguardeIndices::TfrmAguardeIndices(QWidget *pai)
    : QDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAguardeIndices"));
    setWindowTitle(QStringLiteral("Aguarde. Importando Índices do FGTS..."));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *texto = new QLabel(QStringLiteral("Aguarde. Importando Índices do FGTS..."), this);
    texto->setAlignment(Qt::AlignCenter);
    layout->addWidget(texto);
    setMinimumWidth(320);
}

bool ImportarIndices(QWidget *pai, const std::function<QString(QWidget *)> &escolher)
{
    const QString pacote = escolher ? escolher(pai) : TDialogoPacoteIndices::Escolher(pai);
    if (pacote.isEmpty())
        return false;
    TImportacaoIndices importacao;
    {
        TfrmAguardeIndices aguarde(pai);
        aguarde.show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The window paints before the import holds the event loop.
        QApplication::processEvents();
        importacao.Importar(pacote);
    }
    TUtilitarios::MostrarMensagem(QStringLiteral("TI") + importacao.Mensagem, TTipoDialogo::Informacao);
    if (!importacao.AvisoComplementos().isEmpty())
        Dialogos().Mostrar(importacao.AvisoComplementos(), TTipoDialogo::Aviso, 0, Botao::Ok);
    return true;
}
