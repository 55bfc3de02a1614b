#pragma once

#include "unEstabelecimento.h"

#include <QString>

struct TCadastroConhecido;

// An employer: an inscribed party with its economic activity (CNAE), FPAS code and SIMPLES
// option. Deleting one removes its bonds and everything that hangs on them.
class TEmpresa : public TEstabelecimento
{
public:
    TEmpresa();

    int Simples = 0;
    QString CNAE;
    QString FPAS;
    double SaldoEmpresa = 0.0; // only when the query computes SALDO_EMPRESA

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    bool ValidarSimples(); // "0123", "0124", "0213", "0126" (the last failing check stays)
    bool ValidarCNAE();    // "0019", "0140"
    bool ValidarFPAS();    // "0070", "0244", "0226", "0429", "0432"

    // Like LocalizarInscricao, but only employers (states "E" and "A"). "0144" on failure.
    bool LocalizarEmpresa(int tipo, qint64 inscricao);
    // Every employer by name; positioned on the first. True when there is at least one.
    bool ListarEmpresas();
    // The employers with at least one bond, in the same order.
    bool ListarComVinculos();
    // The employers whose name contains the text, in the same order.
    bool LocalizarPorNome(const QString &parte);
    // The employers with the sum of their workers' rescission balances (SALDO_EMPRESA). With
    // todos, no narrowing; otherwise by type, inscription and PIS when above 0. "0144" on failure.
    bool ListarComSaldo(int tipo, bool todos, const QString &ordem, qint64 pis, qint64 inscricao);
    // Moves to the row of that inscription in the current result.
    bool PosicionarInscricao(const QString &inscricao);
    // The category of domestic workers, whose employers alone have the FPAS 868.
    static constexpr int CategoriaDomestico = 6;

    // Bonds of the employer with (igual) or without (not igual) that category; for the domestic
    // category taken from the known register when one was given.
    qint64 ContarVinculos(int tipo, int categoria, bool igual, qint64 inscricao);
    // What a run over a whole file read of the register once, for the FPAS check of each employer;
    // none (the default) queries the store.
    void DefinirCadastroConhecido(const TCadastroConhecido *cadastro) { m_cadastroConhecido = cadastro; }
    // Every bond of this employer, whatever its category.
    qint64 QuantidadeVinculos();

    // Inserts the employer; "0207" when it already is one. The responsible party's row ("R")
    // takes the employer data and becomes "A".
    bool Gravar();
    // Rewrites the employer columns (not the e-mail nor the contact). "0144" on failure.
    bool Alterar();
    // Deletes the employer with its bonds, rescission data, complements, accounts, register
    // changes and the workers left without bonds; "A" goes back to "R". On a database failure
    // stores "0144" and raises again, so that the caller rolls back.
    bool Excluir();

    static QString CondicaoEmpregador(const QString &prefixo = QStringLiteral("EMP."));

private:
    const TCadastroConhecido *m_cadastroConhecido = nullptr;
};
