#pragma once

#include "unConsultaSaldoCarregado.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;

// "Valor Base para Fins Rescisórios": the bond's accounts loaded from the bank, each with a box
// saying whether it makes up the balance (those the bank's refresh counts come chosen), the sum
// of every account and the sum of the chosen ones. Confirmed, the editor takes the chosen sum into
// the bank's balance field; nothing is stored here.
class TfrmSaldoFinsRescisorios : public QDialog
{
    Q_OBJECT
public:
    TfrmSaldoFinsRescisorios(const TChaveVinculo &chave, double saldoAtual, QWidget *pai = nullptr);

    // Reads the accounts; false with the message code on a database failure.
    bool Carregar(QString &mensagem);
    double SaldoEscolhido() const;

private:
    QList<bool> Escolhidas() const;
    void MostrarSomas();

    TChaveVinculo m_chave;
    QList<TContaSaldoCarregada> m_contas;
    QTableWidget *m_grade = nullptr;
    QLineEdit *m_soma = nullptr;
    QLineEdit *m_escolhido = nullptr;
};
