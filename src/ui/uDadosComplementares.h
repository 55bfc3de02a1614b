#pragma once

#include "uFramePadrao.h"
#include "unArvore.h"

#include <functional>
#include <memory>

class QTableWidget;
class TComplementoSaldo;

// The complementary data of a bond on the collection tab: its balance complements by number
// (three grids), the totals of the balance base for rescission purposes, a new complement
// through the competence dialog, and the deletion of the selected one. The prefix is the visible
// grid's: "43", "44", "45".
class TfrmDadosComplementares : public TFramePadrao
{
    Q_OBJECT
public:
    explicit TfrmDadosComplementares(QWidget *pai = nullptr);
    ~TfrmDadosComplementares() override;

    // Shows the bond of a tree line.
    void Carregar(const TRecArvore &linha);
    void MostrarRegistro() override;
    void btnAlterarClick() override;
    void btnExcluirClick() override;

    // "&Novo Complemento": the dialog (or the test's stand-in) fills the record; true when stored.
    bool Adicionar();
    // Replaces the competence dialog (tests): it fills the record and answers whether to store.
    void DefinirDialogo(std::function<bool(TComplementoSaldo &, const QString &prefixo)> dialogo)
    {
        m_dialogo = std::move(dialogo);
    }
    QTableWidget *Grade(int numero) const;

private:
    void MudarPagina();
    double TotalTorv();

    std::unique_ptr<TComplementoSaldo> m_complemento;
    TRecArvore m_linha;
    QString m_empresa;
    QString m_trabalhador;
    std::function<bool(TComplementoSaldo &, const QString &)> m_dialogo;
    QTabWidget *m_grades = nullptr;
};
