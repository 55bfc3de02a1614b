/*
 * Asks for the FGTS index package, imports it while a modal waiting window and the wait cursor are
 * shown, and reports the outcome. The chooser takes a file only when TImportacaoIndices accepts
 * its name and the file exists. The waiting window lives only in the inner block around the
 * import, so it is gone before the messages appear.
 */
#include "uImportarIndices.h"

#include "uDialogoArquivo.h"
#include "unImportacaoIndices.h"
#include "unUtilitarios.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QVBoxLayout>

QString EscolherPacoteIndices(QWidget *pai)
{
    TDialogoArquivo dialogo(pai, QStringLiteral("Importar arquivo de índice..."), QString(),
                            QStringLiteral("Arquivos de importação (*.zip)"), QStringLiteral("IND_TORV.zip"),
                            [](const QString &arquivo) {
                                // Empty text takes the file; any other text refuses it, the same
                                // text for a wrong name or a missing file.
                                return TImportacaoIndices::NomePacoteAceito(arquivo) && QFileInfo(arquivo).isFile()
                                           ? QString()
                                           : QStringLiteral("Escolha o pacote de índices: IndicesTORV.zip ou "
                                                            "IND_TORV.ZIP.");
                            });
    dialogo.setObjectName(QStringLiteral("dlgPacoteIndices"));
    return dialogo.Escolher();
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
    const QString pacote = escolher ? escolher(pai) : EscolherPacoteIndices(pai);
    if (pacote.isEmpty())
        return false;
    TImportacaoIndices importacao;
    {
        TfrmAguardeIndices aguarde(pai);
        aguarde.show();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard restores the cursor when the block ends, also when Importar throws.
        const auto restaurar = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        // The window paints before the import holds the event loop.
        QApplication::processEvents();
        importacao.Importar(pacote);
    }
    // The code is TI followed by the import's message, shown as information whether the import
    // worked or not.
    TUtilitarios::MostrarMensagem(QStringLiteral("TI") + importacao.Mensagem, TTipoDialogo::Informacao);
    if (!importacao.AvisoComplementos().isEmpty())
        Dialogos().Mostrar(importacao.AvisoComplementos(), TTipoDialogo::Aviso, 0, Botao::Ok);
    // True whenever a package was chosen, even if the import failed.
    return true;
}
