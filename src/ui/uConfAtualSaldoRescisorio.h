#pragma once

#include "unArqCargaSaldo.h"

#include <QDialog>
#include <QFileDialog>
#include <functional>

class QPushButton;
class QTableWidget;

// The accounts that the balance load held back because their bonds are already in a collection:
// the user marks the ones whose balance should be updated and saves them, all or nothing. The
// bonds saved leave the collection.
class TfrmConfAtualSaldoRescisorio : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmConfAtualSaldoRescisorio(QList<TContaCarga> contas, QWidget *pai = nullptr);

    QTableWidget *Grade() const { return m_grade; }
    QPushButton *BotaoSalvar() const { return m_salvar; }
    QPushButton *BotaoSelecionarTodas() const { return m_selecionarTodas; }
    void Marcar(int linha, bool marcada);
    bool Marcada(int linha) const;
    // Some account was stored.
    bool Gravou() const { return m_gravou; }

    // "&Salvar": nothing marked gives "CT0230"; otherwise the user confirms and the marked accounts
    // are stored; a failure changes nothing and is shown by its code.
    void Salvar();
    void SelecionarTodas();

private:
    QList<TContaCarga> m_contas;
    QTableWidget *m_grade = nullptr;
    QPushButton *m_salvar = nullptr;
    QPushButton *m_selecionarTodas = nullptr;
    bool m_gravou = false;
};

// The open dialog of the bank's balance file.
class TDialogoArquivoSaldo : public QFileDialog
{
    Q_OBJECT
public:
    explicit TDialogoArquivoSaldo(QWidget *pai = nullptr);
    // The chosen file; empty when the dialog was cancelled.
    static QString Escolher(QWidget *pai);
};

// "&Valor para Fins Rescisórios": the file chosen (escolher replaces the dialog in tests), the load
// behind the progress window, its outcome, then the confirmation of the accounts held back. True
// when the register changed (the tree must be read again).
bool CarregarSaldoRescisorio(QWidget *pai, const std::function<QString(QWidget *)> &escolher = {});
