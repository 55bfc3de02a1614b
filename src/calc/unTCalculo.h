#pragma once

#include "unDatas.h"

#include <QChar>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <utility>

struct TChaveVinculo;
class TVinculo;

// One portion of the rescission collection: its due date and the five amounts charged on it.
struct TParcela {
    TDateTime DataDevida = DataVazia;
    double Deposito = 0.0;
    double Jam = 0.0;
    double Contribuicao = 0.0;
    double MultaContribuicao = 0.0;
    double Multa = 0.0;
    TDateTime Competencia = DataVazia;
    QChar ContribuicaoDevida = QLatin1Char('N');
    QChar NoPrazo = QLatin1Char('S');
    TDateTime VencimentoCompetencia = DataVazia;
    double Base = 0.0;
    double ParcelaBase = 0.0; // deposit + interest added to the fine base; for the fine, the base used
    double JamSaldo = 0.0;
    bool Ok = false;
    // What the amounts were computed with, for the calculation memo: the deposit's rate and the
    // contribution's own rate; when late, the late-payment index and the interest index of the
    // edict and the whole months between the due date and the payment.
    double AliquotaDeposito = 0.0;
    double AliquotaContribuicao = 0.0;
    double IndiceAtraso = 0.0;
    double IndiceJam = 0.0;
    TDateTime DataEdital = DataVazia;
    int MesesAtraso = 0;

    // The sum of the five amounts.
    double Total() const { return Deposito + Jam + Contribuicao + MultaContribuicao + Multa; }
};

// The parts of the fine's base from the balance (portion 400 adds the deposits and interest of
// the other three portions to it): the rescission balance, the interest credited on it since the
// account's last credit, and the deposits of the balance complements; with a collective agreement,
// its amount alone.
struct TBaseMulta {
    bool Dissidio = false;
    double Saldo = 0.0;
    double JamSaldo = 0.0;
    double Complementos = 0.0;
    double Total() const { return Saldo + JamSaldo + Complementos; }
};

// Computes, for one ended bond, every amount the employer collects in the rescission guide: the
// deposits of the month before the rescission (406), of the month of the rescission (407), of the
// indemnified prior notice (408) and the rescission fine (400), with interest, late fines and the
// social contribution. Each index table is read once per edict date and answered from memory.
class TCalculo
{
public:
    // Identifiers of the four portions, in the order they are computed.
    static constexpr int ParcelaAnterior = 406;
    static constexpr int ParcelaRescisao = 407;
    static constexpr int ParcelaAviso = 408;
    static constexpr int ParcelaMulta = 400;

    // A missing interest index is recorded as inconsistency 372 of the bond being computed; the
    // calculation memo, which must store nothing, and a run that records its failures itself
    // turn it off.
    bool RegistrarIndicesAusentes = true;
    // When set, a missing index is handed here (the bond, or null, and the competence and edict as
    // text) instead of being written at once: the closing keeps it until its transaction has
    // ended, since a rollback would take it back.
    std::function<void(TVinculo *vinculo, const QString &conteudo)> AoFaltarIndice;

    // Reloads the shared business days; the index tables are read when first needed.
    TCalculo();
    ~TCalculo();
    TCalculo(const TCalculo &) = delete;
    TCalculo &operator=(const TCalculo &) = delete;

    int Erro = 0;                     // 0, 372 (index missing or not positive) or 475 (a negative amount)
    std::array<TParcela, 4> Parcelas; // 406, 407, 408, 400
    double BaseMultaSaldo = 0.0;
    double JamSaldo = 0.0;
    TBaseMulta BaseMulta; // the parts of BaseMultaSaldo

    // The payment date of the open collection; the empty date when none is open.
    static TDateTime LerDataPagamento();

    // Computes the four portions at the open collection's payment date; true only when all four
    // were computed. Every call starts from cleared portions.
    bool Calcular(TVinculo *vinculo);
    // The sum of the five amounts of the four portions.
    double Total() const;
    // Computes and, when every portion is ok, stores the amounts in the bond's rescission data, in
    // the table and in the bond's record; the total, or -1 when nothing was stored. With a batch,
    // the table's row is added to it, for SqlGravacao to run for many bonds at once.
    double CalcularGravar(TVinculo *vinculo, QVector<QVector<QVariant>> *lote = nullptr);
    // The statement that stores one bond's amounts, with its values as CalcularGravar batches them.
    static const QString &SqlGravacao();

    // The interest-and-update index of a competence; -1 (and inconsistency 372 recorded) when the
    // edict has no row for it; -1 also, except for category 2, for an option before 1967 or none.
    double IndiceJam(int categoria, TDateTime competencia, TDateTime dataOpcao, TDateTime dataEdital);
    TParcela CalcularParcela(int parcela, QChar contribuicaoDevida, QChar noPrazo, double base,
                             const QString &movimentacao, TDateTime competencia, int categoria,
                             TDateTime vencimentoCompetencia, TDateTime dataDevida, TDateTime dataPagamento,
                             TDateTime dataOpcao, TDateTime dataEdital);
    // The late-payment index from the pro-rata table; 0 when the payment date has no row, or when
    // the simplified factor it needs has no row.
    double IndiceAtraso(TDateTime competenciaIndice, TDateTime dataPagamento, TDateTime competencia,
                        TDateTime dataOpcao, TDateTime dataEdital);

    // The edict date the indices are looked up under for a payment date.
    static TDateTime DataEditalPagamento(TDateTime dataPagamento);

    // The payment date Calcular uses; by default the open collection's, read once.
    void DefinirDataPagamento(TDateTime dataPagamento);
    // The interest credit date of a bond's first account, when the caller already read it (one
    // join for a whole run); without it Calcular reads the bond's accounts itself.
    void DefinirCreditoJuros(const TChaveVinculo &chave, TDateTime dataCreditoJuros);
    // Reads the interest credit date of every bond's first account with one query; a bond without
    // accounts then reads as having no date.
    void CarregarCreditosJuros();
    void LimparCreditosJuros();
    // The employer's FPAS and SIMPLES option, when the caller read the employers in one query;
    // without them Calcular asks the bond for its employer.
    void DefinirEmpresa(int tipo, qint64 inscricao, const QString &fpas, int simples);

    // How many times an index table was read (each table once per edict date): a run over many
    // bonds must not grow it.
    int LeiturasIndices() const { return m_leiturasIndices; }

private:
    // One row of SFGTBT17: the six interest columns, then the simplified factors by set (1, 2)
    // and option column (1967, 1968, 1969, 1970, up to 09/1971, after 09/1971).
    struct TLinhaSimplificado {
        std::array<double, 6> Jam{};
        std::array<std::array<double, 6>, 2> Fator{};
    };
    struct TLinhaProRata {
        double AtrasoMes = 0.0;
        double Atraso1Mes = 0.0;
        double Atraso2Meses = 0.0;
    };
    struct TLinhaGuia {
        double Indice = 0.0;
        double IndiceMulta = 0.0;
    };
    using TChaveDatas = std::pair<qint64, qint64>;
    using TChaveGuia = std::tuple<qint64, qint64, qint64>;

    void Limpar();
    // Each table is read whole for an edict date the first time one of its rows is asked for.
    void CarregarSimplificado(qint64 edital);
    void CarregarProRata(qint64 edital);
    void CarregarGuia(qint64 edital);
    const TLinhaSimplificado *Simplificado(TDateTime edital, TDateTime competencia);
    const TLinhaProRata *ProRata(TDateTime edital, TDateTime pagamento);
    const TLinhaGuia *Guia(TDateTime edital, TDateTime vencimento, TDateTime pagamento);
    TDateTime CreditoJuros(TVinculo &vinculo);
    void RegistrarIndiceAusente(TDateTime competencia, TDateTime edital);
    bool CalcularVinculo(TVinculo &vinculo);

    std::map<TChaveDatas, TLinhaSimplificado> m_simplificado;
    std::map<TChaveDatas, TLinhaProRata> m_proRata;
    std::map<TChaveGuia, TLinhaGuia> m_guia;
    std::set<qint64> m_editaisSimplificado, m_editaisProRata, m_editaisGuia;
    int m_leiturasIndices = 0;
    QHash<TChaveVinculo, TDateTime> m_creditosJuros;
    bool m_creditosCompletos = false;
    QHash<std::pair<int, qint64>, std::pair<QString, int>> m_empresas; // by inscription type and number
    std::optional<TDateTime> m_dataPagamento;
    TVinculo *m_vinculoAtual = nullptr; // the bond a missing index is recorded against
};
