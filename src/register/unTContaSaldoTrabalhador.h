#pragma once

#include "unChaveVinculo.h"
#include "unNegocio.h"

#include <QList>
#include <QString>
#include <memory>
#include <utility>

class TRescisao;
class TTrabalhador;
class TVinculo;

// One fund account of a worker under one bond, as the bank's balance file reports it
// (SFGTBG10_CONTA_EMPREGADO_FGTS). A bond may have several; the rescission fine works on the sum
// of their balances. It also carries the checks the balance load applies to each account record.
// The bond key fields (TipoInscricao, Inscricao, PIS, Categoria, DataAdmissao) come from
// TChaveVinculo.
class TContaSaldoTrabalhador : public TNegocio, public TChaveVinculo
{
public:
    TContaSaldoTrabalhador();
    ~TContaSaldoTrabalhador() override;

    int MesMaiorCompetencia = 0;
    int SituacaoContaEmpregado = 0; // 0 with balance, 1 and 2 without, 3 no account found
    int SituacaoPIS = 0;            // 1 and 2 for an existing account, 0 only with situation 3
    qint64 NumeroEmpregadoNolva = 0;
    double SaldoRescisorio = 0.0;
    int AnoMaiorCompetencia = 0;
    TDateTime DataGravacaoArquivo = DataVazia;
    int SituacaoContaEmpresa = 0; // 0 regular
    qint64 NumeroEmpresaNolva = 0;
    TDateTime DataCreditoJuros = DataVazia;

    void Inicializar() override;
    void LiberarObjetos() override;
    void CarregarCampos() override;

    TChaveVinculo Chave() const;
    void DefinirChave(const TChaveVinculo &chave);

    // Related records: loaded by this account's key while Carregar is set, else created empty (the
    // balance load fills the worker's name before Gravar).
    TTrabalhador &Trabalhador();
    TVinculo &Vinculo();
    TRescisao &Rescisao();

    // Queries: "0144" and false on a database failure; every one leaves out situation 3 unless a
    // list asks for it. ordem is an ORDER BY column list.
    bool ListarPorEmpresa(const QString &ordem = QString());
    bool ListarPorPis(qint64 pis, const QString &ordem = QString());
    bool ListarPorVinculo(const QList<int> &situacoes = {});
    bool ListarPorEstadoMovimento(const QList<int> &estados, bool somenteEmpresa,
                                  const QList<qint64> &numerosNolva = {});

    // The newest load date of the accounts of every bond in those situations (of one employer when
    // inscricao is above 0), in one query for a run over many bonds; a bond without such accounts
    // is not listed. A database failure raises.
    QList<std::pair<TChaveVinculo, TDateTime>> UltimasGravacoes(const QList<int> &situacoes, int tipo = 0,
                                                                qint64 inscricao = 0);

    // The sum of the balances of every bond whose accounts hold a balance (of one employer when
    // inscricao is above 0), in one query for a run over many bonds. A database failure raises.
    QList<std::pair<TChaveVinculo, double>> SaldosPorVinculo(int tipo = 0, qint64 inscricao = 0);

    // Moves to the row of that account in the current result.
    bool LocalizarConta(int tipo, int categoria, TDateTime admissao, qint64 pis, qint64 numeroNolva, qint64 inscricao);
    bool ExisteSaldo();
    bool ExisteSaldoPisSituacao2();
    // The sum of every account of the bond, whatever its situations; 0 without accounts.
    double SomaSaldo();

    // Inserts the account; with atualizarRescisao, then refreshes the bond's rescission balance.
    bool Gravar(bool atualizarRescisao);
    // Deletes the accounts of the employer (somenteEmpresa) or of the bond, narrowed to one bank
    // worker number and/or to bonds neither closed nor processed. Only the rows that themselves
    // match go.
    bool Excluir(bool somenteEmpresa, bool somenteNumeroNolva, bool ignorarFechados);

    // The checks of one account record of the balance file, in the order the load applies them.
    bool ValidarSituacaoConta();    // "0216"
    bool ValidarNumeroEmpregado();  // "0282"
    bool ValidarSaldo();            // "0379"
    bool ValidarSituacaoPIS();      // "0285", "0345"
    bool ValidarMaiorCompetencia(); // "0286", "0034", "0102"
    bool ValidarContaEmpresa();     // "0346", "0369"

private:
    bool Consultar(const QString &condicao, const QString &ordem);
    bool ExisteSaldoCom(const QString &condicaoExtra);

    std::unique_ptr<TTrabalhador> m_trabalhador;
    std::unique_ptr<TVinculo> m_vinculo;
    std::unique_ptr<TRescisao> m_rescisao;
};
