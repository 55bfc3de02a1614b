/*
 * An open-file dialog whose accept() passes the chosen file to the caller's refusal check.
 * Escolher() runs it modally and returns the file that Tomar() stored, and Tomar() closes the
 * dialog only when the check answers an empty reason.
 */
#include "uDialogoArquivo.h"

#include "unDialogos.h"

#include <QFileInfo>

TDialogoArquivo::TDialogoArquivo(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro,
                                 const QString &nomeProposto, TMotivoRecusa motivoRecusa)
    : QFileDialog(pai, titulo, pasta, filtro), m_motivoRecusa(std::move(motivoRecusa))
{
    setAcceptMode(QFileDialog::AcceptOpen);
    setFileMode(QFileDialog::ExistingFile);
    // The overridden accept() runs only in Qt's own dialog.
    setOption(QFileDialog::DontUseNativeDialog);
    selectFile(nomeProposto);
}

QString TDialogoArquivo::Escolher()
{
    // Cleared first so that a cancelled or reused dialog never returns an earlier choice.
    m_escolhido.clear();
    return exec() == QDialog::Accepted ? m_escolhido : QString();
}

bool TDialogoArquivo::Tomar(const QString &arquivo)
{
    const QString motivo = m_motivoRecusa(arquivo);
    if (!motivo.isEmpty()) {
        Dialogos().Mostrar(motivo, TTipoDialogo::Aviso, 0, Botao::Ok);
        return false;
    }
    m_escolhido = arquivo;
    // QDialog's accept closes the dialog directly, skipping QFileDialog's own accept and the
    // checks it makes.
    QDialog::accept();
    return true;
}

void TDialogoArquivo::accept()
{
    const QString arquivo = selectedFiles().value(0).trimmed();
    if (arquivo.isEmpty())
        return;
    // A folder typed in the name field is opened, as the dialog always does.
    if (QFileInfo(arquivo).isDir()) {
        QFileDialog::accept();
        return;
    }
    Tomar(arquivo);
}
