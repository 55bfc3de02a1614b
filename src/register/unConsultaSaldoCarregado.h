#pragma once

#include "unChaveVinculo.h"

#include <QList>
#include <QString>

class TArvore;

// One employer with loaded balances: the sum of its workers' accounts (every account the bank
// reported with an account, whatever its PIS situation).
struct TEmpresaSaldoCarregado {
    int TipoInscricao = 0;
    qint64 Inscricao = 0;
    QString RazaoSocial;
    double Saldo = 0.0;
};

// One worker account as the consultation shows it.
struct TContaSaldoCarregada {
    TChaveVinculo Chave;
    QString Nome; // as the bank's account has it
    qint64 NumeroEmpregadoNolva = 0;
    int SituacaoPIS = 0;
    TDateTime DataCreditoJuros = DataVazia;
    double Saldo = 0.0;
    int SituacaoConta = 0;        // 0 with balance, 1 and 2 without, 3 no account found
    int SituacaoContaEmpresa = 0; // 0 regular
    int AnoMaiorCompetencia = 0;
    int MesMaiorCompetencia = 0;
    TDateTime DataGravacao = DataVazia;
};

// What a delete did, for the window to show.
struct TExclusaoSaldo {
    bool Ok = false;
    // "0362" balances deleted, some of closed or processed bonds kept; "0068" deleted; "0231" the
    // bond is closed or processed, nothing deleted; "0092" no such account; "0381" the database
    // failed and nothing changed.
    QString Mensagem;
    int ContasExcluidas = 0;
    // The employer's sum of what is left, and whether nothing is left (its row goes).
    double SaldoEmpresa = 0.0;
    bool EmpresaSemSaldo = false;
    // Bonds taken out of the collection, and bonds whose pending name changes went.
    QList<TChaveVinculo> VinculosDesmarcados;
    QList<TChaveVinculo> AlteracoesExcluidas;
};

// The balances loaded from the bank's balance files, by employer and by worker, and their
// deletion. Each delete is one transaction: on any failure nothing changes and the result says so.
namespace ConsultaSaldoCarregado
{

// Orders of the worker listing: the grid's sortable columns.
inline constexpr const char *OrdemPis = "NU_PIS";
inline constexpr const char *OrdemNome = "NO_EMPREGADO";
inline constexpr const char *OrdemAdmissao = "DT_ADMISSAO_VINCULO";
inline constexpr const char *OrdemCategoria = "NU_CATEGORIA";
inline constexpr const char *OrdemCreditoJuros = "DT_CREDITO_JUROS";
inline constexpr const char *OrdemSaldo = "VR_SALDO_RESCISORIO";

// The employers with at least one loaded account, by name. False with "0144" on a database
// failure.
bool ListarEmpresas(QList<TEmpresaSaldoCarregado> &empresas, QString &mensagem);
// The accounts of one employer (all situations but "no account"), ordered by one of the columns
// above (by name when it is none of them), then by PIS, admission and bank number, all in that direction.
bool ListarContas(int tipo, qint64 inscricao, QList<TContaSaldoCarregada> &contas, QString &mensagem,
                  const QString &coluna = QLatin1String(OrdemNome), bool decrescente = false);
// The accounts of one PIS under every employer, by employer.
bool ListarContasPis(qint64 pis, QList<TContaSaldoCarregada> &contas, QString &mensagem);

// The accounts of one bond by the bank's number; with semConta also the rows saying the bank
// found no account (situation 3).
bool ListarContasVinculo(const TChaveVinculo &chave, bool semConta, QList<TContaSaldoCarregada> &contas,
                         QString &mensagem);

// Deletes an employer's loaded balances: the accounts of its bonds that are neither closed nor
// processed, the pending name changes of those bonds, their rescission balances refreshed, and
// every bond of the employer taking part in the collection taken out of it (its balance must be
// loaded again before it is marked).
TExclusaoSaldo ExcluirEmpresa(int tipo, qint64 inscricao);
// Deletes one account of a bond (by the bank's worker number): refused with "0231" when the bond
// is closed or processed. The pending name change of that account goes, the bond's rescission
// balance is refreshed when it came from the bank's accounts, and a participating bond leaves
// the collection.
TExclusaoSaldo ExcluirConta(const TChaveVinculo &chave, qint64 numeroEmpregadoNolva);

// Shows a delete in the register tree: the name-change lines that went and the bonds out of the
// collection.
void AplicarNaArvore(TArvore &arvore, const TExclusaoSaldo &exclusao);

// The amount as the consultation shows it: "1.234,56", nothing for zero.
QString FormatarSaldo(double valor);
// An inscription as the consultation shows it: a CNPJ formatted, a CEI as stored.
QString FormatarInscricao(int tipo, qint64 inscricao);

} // namespace ConsultaSaldoCarregado
