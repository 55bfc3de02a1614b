#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QPushButton;

// The frame the backup and restore windows share: what the window does, the stage being run,
// "&Avançar" and "&Cancelar". The file is chosen through Escolher, which tests replace.
class TJanelaCopia : public QDialog
{
    Q_OBJECT
public:
    TJanelaCopia(const QString &titulo, const QString &explicacao, QWidget *pai);

    // Asks for the archive; empty when the user gave up.
    std::function<QString(QWidget *pai)> Escolher;

    QPushButton *BotaoAvancar() const { return m_avancar; }
    QString Etapa() const;

protected:
    virtual void Avancar() = 0;
    // Shows a stage and lets the window repaint before the work goes on.
    void MostrarEtapa(const QString &texto);
    // The coded message of a failure (prefix "99"), with what went wrong underneath.
    static void MostrarFalha(const QString &codigo, const QString &motivo);
    // Runs the work with the buttons disabled and the wait cursor, and gives them back after.
    void Executar(const std::function<void()> &trabalho);

private:
    QLabel *m_etapa = nullptr;
    QPushButton *m_avancar = nullptr;
    QPushButton *m_cancelar = nullptr;
};
