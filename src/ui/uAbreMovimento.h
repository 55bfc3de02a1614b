#pragma once

#include "unMovimento.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

// The opening of the collection, in the main window's editor panel on the root line of the
// "Movimento" tab: the payment date, a new opening and its cancelling, and the simulation.
class TfrmAbreMovimento : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAbreMovimento(QWidget *pai = nullptr);
    ~TfrmAbreMovimento() override;

    // Shows the open collection's payment date, out of editing.
    void Carregar();
    // The buttons of a new opening (Salvar, Cancelar) or of an open collection.
    bool EmEdicao() const;
    // Enables or disables the buttons that start something.
    void HabilitarTela(bool ativo);

    QLineEdit *Data() const { return m_data; }

    void btnSalvarClick();
    void btnCancelarClick();
    void btnNovaAberturaClick();

signals:
    // The main window's commands: off during a new opening, on again after it.
    void habilitarJanela(bool ativo);
    // A simulation of every bond taking part.
    void simulacaoPedida();
    // The closing of the collection.
    void fechamentoPedido();
    // The collection was opened with a new date: the tree's menus follow.
    void aberturaGravada();

private:
    void Editar(bool edicao);
    void MostrarData(TDateTime data);
    void PerguntarComplemento();

    TMovimento m_movimento;
    QLineEdit *m_data = nullptr;
    QPushButton *m_salvar = nullptr;
    QPushButton *m_cancelar = nullptr;
    QPushButton *m_novaAbertura = nullptr;
    QPushButton *m_simulacao = nullptr;
    QPushButton *m_fechamento = nullptr;
};
