#pragma once

#include <QFileDialog>
#include <functional>

// An open dialog that closes only on a file its caller takes: on any other it tells the user why
// the file was not taken and stays open for another choice.
class TDialogoArquivo : public QFileDialog
{
    Q_OBJECT
public:
    // Why the file is not taken; empty when it is.
    using TMotivoRecusa = std::function<QString(const QString &arquivo)>;

    TDialogoArquivo(QWidget *pai, const QString &titulo, const QString &pasta, const QString &filtro,
                    const QString &nomeProposto, TMotivoRecusa motivoRecusa);

    // Runs the dialog: the file taken, or empty when the user gave up.
    QString Escolher();
    // The user's choice of a file: taken, closing the dialog, or refused with the reason shown.
    bool Tomar(const QString &arquivo);

public slots:
    void accept() override;

private:
    TMotivoRecusa m_motivoRecusa;
    QString m_escolhido;
};
