#pragma once

#include "unConsultaSaldoCarregado.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

// "Ocorrência de Saldo": every row the bank's balance files left for the bond (accounts not found
// included), with what the bank said about each one and the sum of their balances. Read only.
class TfrmOcorrenciaSaldo : public QDialog
{
    Q_OBJECT
public:
    TfrmOcorrenciaSaldo(const TChaveVinculo &chave, const QString &trabalhador, QWidget *pai = nullptr);

    // Reads the rows; false with the message code on a database failure or "0092" when the bond
    // has none.
    bool Carregar(QString &mensagem);

private:
    TChaveVinculo m_chave;
    QTableWidget *m_grade = nullptr;
    QLineEdit *m_soma = nullptr;
};
