#pragma once

#include "uFramePadrao.h"

class TEmpresa;

// The employer editor: an employer line of the register tree. Its messages take the prefix "10".
class TfrmEmpresas : public TFramePadrao
{
    Q_OBJECT
public:
    explicit TfrmEmpresas(TEmpresa &empresa, QWidget *pai = nullptr);

    void MostrarRegistro() override;
    bool ValidarTela() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;

    // A new employer under the root line.
    void NovaEmpresa();
    // Alteration from the main window's command (which set the mode).
    void IniciarAlteracao();
    // Deletes the selected employer after the question; true when deleted.
    bool ExcluirEmpresa();
    // Fills the state, CNAE, FPAS and SIMPLES lists (once).
    void PreencherListas();
    // With a type and inscription typed: 1 when it is the responsible party alone (its data are
    // taken when carregar), 0 when it is an employer already ("0207", the inscription emptied), -1
    // otherwise.
    int VerificarInscricao(bool carregar);

private:
    void FimEdicao();
    void SalvarNova();
    void SalvarAlteracao();

    TEmpresa &m_empresa;
    QPushButton *m_novoTrabalhador = nullptr;
};
