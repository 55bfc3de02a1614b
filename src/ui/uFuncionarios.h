#pragma once

#include "uFramePadrao.h"
#include "unArvore.h"

#include <memory>

class TTrabalhador;

// The worker editor: one bond of a worker under its employer, on two pages (the worker and the
// bond; the rescission data), stored together or not at all. Its messages take the prefix "40".
class TfrmFuncionarios : public TFramePadrao
{
    Q_OBJECT
public:
    explicit TfrmFuncionarios(QWidget *pai = nullptr);
    ~TfrmFuncionarios() override;

    // Loads the bond of a tree line; false when it is not stored.
    bool Carregar(const TRecArvore &linha);
    TTrabalhador &Trabalhador() { return *m_trabalhador; }

    void MostrarRegistro() override;
    bool ValidarTela() override;
    void btnAlterarClick() override;
    void btnSalvarClick() override;
    void btnCancelarClick() override;
    void btnExcluirClick() override;
    // The bank's accounts of the bond: the chosen ones' sum goes into the bank's balance field.
    void btnFinsRescClick();
    // What the bank's balance files said about each account of the bond.
    void btnOcorrenciaSaldoClick();

    // A new worker under the employer line.
    void NovoTrabalhador(const TRecArvore &empresa);
    // Alteration from the main window's command (which set the mode).
    void IniciarAlteracao();
    // Deletes the loaded bond after the question; true when deleted.
    bool ExcluirVinculo();
    // On leaving the PIS of a new worker: a stored worker's personal data are taken (asked first
    // when some were typed).
    void SairPIS();
    void PreencherListas();

protected:
    // The pension value opens when a check on it fails.
    bool HabilitarAoRecusar(const QString &campo) const override;

private:
    void TravarChave();
    void AjustarSaldoBase();
    void AjustarRemuneracaoAnterior();
    void MudarTipoPensao();
    void EscreverEmpresa();
    void DefinirEmpresa(const TRecArvore &linha);
    void FimEdicao();
    void SalvarNovo();
    void SalvarAlteracao();

    std::unique_ptr<TTrabalhador> m_trabalhador;
    TRecArvore m_empresa; // the employer's line (type, inscription) of the bond shown
    QString m_nomeEmpresa;
};
