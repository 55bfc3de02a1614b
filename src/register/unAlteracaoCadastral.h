#pragma once

#include "unNegocio.h"

#include <QString>
#include <memory>

class TTrabalhador;

// A difference between the register and the bank that waits for the user: today only the worker
// name of a fund account that differs from the register's (change type 406). Kept in
// SFGTBG05_ALTERACAO_CADASTRAL until resolved.
class TAlteracaoCadastral : public TNegocio
{
public:
    static constexpr int NomeDiferente = 406;

    TAlteracaoCadastral();
    ~TAlteracaoCadastral() override;

    QString Confirmacao; // "N" pending, "S" confirmed by the user
    QString PIS;
    QString ConteudoAnterior; // the name as the bank's account has it
    QString Inscricao;
    QString TipoAlteracao;
    QString Categoria;
    QString TipoInscricao;
    TDateTime DataAdmissao = DataVazia;
    QString NumeroEmpregadoNolva; // the bank's account carrying the other name
    QString NumeroEmpresaNolva;

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    // The worker of this row's PIS, created on first use.
    TTrabalhador &Trabalhador();

    // Single statements; false when the database refused them.
    bool Incluir();
    bool Alterar();
    // Every row with todos; else the rows of the inscription, narrowed by each of PIS, category,
    // admission and change type that is filled.
    bool Excluir(bool todos);

    // Whether the register's name of that PIS is the given one, letter case aside.
    bool MesmoNome(const QString &nome, const QString &pis);
    // Whether this bond already has a pending name change (of this bank account, when set).
    bool ExisteAlteracaoNome();
    // Records that the bank's account of a bond carries another name, or refreshes the pending
    // row of that account; nothing when the names are the same. False when the database failed.
    bool RegistrarNomeConta(int tipo, qint64 inscricao, qint64 pis, int categoria, TDateTime admissao,
                            const QString &nomeConta, qint64 empresaNolva, qint64 empregadoNolva);
    // Resolves the name changes of one bond. Answer "N": the register takes the given name and
    // every change of the bond goes. Any other answer: the account carrying that name is confirmed
    // and the other candidates go; false, with nothing changed, when no account of the bond carries
    // the name. All or nothing.
    bool ResolverAlteracao(int tipo, int categoria, const QString &resposta, const QString &nome, TDateTime admissao,
                           qint64 pis, qint64 inscricao);

private:
    QString CondicaoChave() const;
    std::unique_ptr<TTrabalhador> m_trabalhador;
};
