#pragma once

#include <QDialog>

class QPushButton;
class QRadioButton;

// "Filtro de Pesquisa de Guia": which guides to consult (processed, validated or all); opens the
// guide consultation with them.
class TfrmSelecaoGuias : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmSelecaoGuias(QWidget *pai = nullptr);

    QRadioButton *OpcaoProcessadas() const { return m_processadas; }
    QRadioButton *OpcaoInformativas() const { return m_informativas; }
    QRadioButton *OpcaoTodas() const { return m_todas; }
    QPushButton *BotaoConsultar() const { return m_consultar; }
    // Some guide was deleted in a consultation opened from here.
    bool Excluiu() const { return m_excluiu; }

    // "&Consultar": an option must be chosen ("KD0264"); the consultation of the guides the bank
    // has of that kind, or "KD0087" when there is none.
    void BitBtn1Click();

private:
    QRadioButton *m_processadas = nullptr;
    QRadioButton *m_informativas = nullptr;
    QRadioButton *m_todas = nullptr;
    QPushButton *m_consultar = nullptr;
    bool m_excluiu = false;
};

// "Por &Guias" of the main window. True when a guide was deleted. Errors never leave it.
bool FiltrarGuias(QWidget *pai);
