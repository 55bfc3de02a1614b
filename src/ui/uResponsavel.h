#pragma once

#include "uFramePadrao.h"

#include <memory>

class TResponsavel;

// The responsible party's editor: the root line of the register tree, and the form of the
// first-run window. Its messages take the prefix "00".
class TfrmResponsavel : public TFramePadrao
{
    Q_OBJECT
public:
    explicit TfrmResponsavel(TResponsavel &responsavel, QWidget *pai = nullptr);
    ~TfrmResponsavel() override;

    // The form of the first-run window: over a record of its own, ready for a new party, without
    // the frame's buttons (the window has its own).
    static TfrmResponsavel *CriarEntrada(QWidget *pai);

    void MostrarRegistro() override;
    bool ValidarTela() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;

    // Alteration from the main window's command (which set the mode).
    void IniciarAlteracao();
    // The first-run window's save of a new party: checks, confirmation and the save; true when
    // stored.
    bool SalvarNovo();
    // Fills the state list (once).
    void PreencherListas();

    QPushButton *BotaoNovaEmpresa() const { return m_novaEmpresa; }

private:
    void AjustarMascara();
    void FimEdicao();

    std::unique_ptr<TResponsavel> m_proprio;
    TResponsavel &m_responsavel;
    QPushButton *m_novaEmpresa = nullptr;
};
