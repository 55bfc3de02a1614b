// The rescission calculation: one portion with the rate table, the index look-ups, and whole bonds
// from the register (due dates, flags, fine base, storage).
#include "../register/ApoioVinculo.h"
#include "ApoioCli.h"

#include "unBancoGravador.h"
#include "unNegocio.h"
#include "unSistema.h"
#include "unTCalculo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <memory>
#include <vector>

using ApoioVinculo::Data;
using ApoioVinculo::PisA;
using ApoioVinculo::PisB;
using ApoioVinculo::PisC;
using U = TUtilitarios;

namespace
{

// Formats a date for traces and comparisons, giving "(vazia)" for an empty date so that a missing
// due date and a set one show up as different strings in a failure message.
std::string Texto(TDateTime data)
{
    return Datas::Vazia(data) ? std::string("(vazia)") : U::DataParaTexto(data).toStdString();
}

// Index rows and the open collection, straight into the tables.
class TTesteCalculo : public ApoioVinculo::TTesteVinculo
{
protected:
    // Deletes the whole table before inserting, so each call leaves exactly one open collection
    // row, for the test CNPJ with the given payment date. Tests that call it inside a loop
    // therefore replace the payment date rather than add a second row.
    void AbrirRecolhimento(TDateTime pagamento) const
    {
        Executar(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
        Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "DT_PAGAMENTO) VALUES (1, %1, %2)")
                     .arg(ApoioVinculo::Cnpj)
                     .arg(U::SqlData(pagamento)));
    }

    // Every weekday from de to ate is a business day, except the given dates.
    void DefinirDiasUteis(TDateTime de, TDateTime ate, std::initializer_list<TDateTime> feriados = {}) const
    {
        // Clears the range first, so a later call with other holidays replaces the days of an
        // earlier call instead of adding to them; the loop over cases in the notice test depends
        // on this.
        Executar(QStringLiteral("DELETE FROM SFGTBT15_DIA_UTIL WHERE DT_UTIL BETWEEN %1 AND %2")
                     .arg(U::SqlData(de), U::SqlData(ate)));
        for (TDateTime d = de; d <= ate; d += 1) {
            // QDate::dayOfWeek numbers Monday as 1 and Sunday as 7, so values of 6 and up skip
            // Saturdays and Sundays; a listed holiday is skipped the same way and gets no row.
            if (Datas::ParaQDate(d).dayOfWeek() >= 6 ||
                std::find(feriados.begin(), feriados.end(), d) != feriados.end())
                continue;
            Executar(QStringLiteral("INSERT INTO SFGTBT15_DIA_UTIL (DT_UTIL) VALUES (%1)").arg(U::SqlData(d)));
        }
    }

    // jam: the six interest columns (1967, 1968, 1969, 1970, up to 09/1971, after); fator1 and
    // fator2: the simplified factors of each set in the same order.
    void InserirSimplificado(TDateTime edital, TDateTime competencia, const std::array<double, 6> &jam,
                             const std::array<double, 6> &fator1 = {}, const std::array<double, 6> &fator2 = {}) const
    {
        // Values go in the column order of the INSERT: edict, competence, the six interest
        // columns, then the six factors of set 1 and the six of set 2, which is 20 values in all.
        // A defaulted array is all zeros.
        QStringList valores{U::SqlData(edital), U::SqlData(competencia)};
        for (const auto *lista : {&jam, &fator1, &fator2})
            for (double v : *lista)
                valores << U::SqlReal(v);
        Executar(QStringLiteral(
                     "INSERT INTO SFGTBT17_INDICE_SIMPLIFICADO (DT_EDITAL_SIMPLIFICADO, DT_COMPETENCIA_SIMPLIFICADO, "
                     "IN_JAM_OPCAO_67, IN_JAM_OPCAO_68, IN_JAM_OPCAO_69, IN_JAM_OPCAO_70, IN_JAM_OPCAO_ATE_0971, "
                     "IN_JAM_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_1_OPCAO_67, IN_SIMPLIFICADO_1_OPCAO_68, "
                     "IN_SIMPLIFICADO_1_OPCAO_69, IN_SIMPLIFICADO_1_OPCAO_70, IN_SMPLO_1_OPCAO_ATE_0971, "
                     "IN_SMPLO_1_OPCAO_MAIOR_0971, IN_SIMPLIFICADO_2_OPCAO_67, IN_SIMPLIFICADO_2_OPCAO_68, "
                     "IN_SIMPLIFICADO_2_OPCAO_69, IN_SIMPLIFICADO_2_OPCAO_70, IN_SMPLO_2_OPCAO_ATE_0971, "
                     "IN_SMPLO_2_OPCAO_MAIOR_0971) VALUES (") +
                 valores.join(QStringLiteral(", ")) + QLatin1Char(')'));
    }

    // Stores one pro-rata row keyed by edict and collection date, with three late indices: for a
    // competence in the edict's month, one month before it, and two or more months before it (the
    // last one multiplied by a simplified factor).
    void InserirProRata(TDateTime edital, TDateTime recolhimento, double mes, double umMes, double doisMeses) const
    {
        Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES (%1, %2, %3, %4, %5)")
                     .arg(U::SqlData(edital), U::SqlData(recolhimento), U::SqlReal(mes), U::SqlReal(umMes),
                          U::SqlReal(doisMeses)));
    }

    // Stores one rescission-guide row keyed by edict, due date and collection date, carrying the
    // late index and the separate fine index.
    void InserirGuia(TDateTime edital, TDateTime vencimento, TDateTime recolhimento, double indice,
                     double indiceMulta) const
    {
        Executar(QStringLiteral("INSERT INTO SFGTBT16_INDICE_GUIA_RESCISORIA (DT_EDITAL_GUIA, DT_VENCIMENTO, "
                                "DT_RCLTO_INDICE_RESCISORIA, VR_INDICE, VR_INDICE_MULTA_RESCISORIA) VALUES "
                                "(%1, %2, %3, %4, %5)")
                     .arg(U::SqlData(edital), U::SqlData(vencimento), U::SqlData(recolhimento), U::SqlReal(indice),
                          U::SqlReal(indiceMulta)));
    }

    // Changes the stored bond and its rescission data (column assignments, empty for none).
    void Alterar(const QString &vinculo, const QString &rescisao, qint64 pis = PisA) const
    {
        // The same key condition is used for both tables, so the bond row and its rescission row
        // are always changed for the same PIS. An empty assignment string skips that table.
        const QString chave = Chave(pis).Condicao();
        if (!vinculo.isEmpty())
            Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET ") + vinculo + QStringLiteral(" WHERE ") +
                     chave);
        if (!rescisao.isEmpty())
            Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET ") + rescisao + QStringLiteral(" WHERE ") +
                     chave);
    }

    // Loads the bond by its full key. EXPECT is used because gtest's ASSERT macros return void and
    // cannot appear in a function that returns a value; if the lookup fails, the test goes on with
    // an unlocated object.
    static std::unique_ptr<TVinculo> Ler(qint64 pis = PisA)
    {
        auto v = std::make_unique<TVinculo>();
        const TChaveVinculo c = Chave(pis);
        EXPECT_TRUE(v->LocalizarChave(c.TipoInscricao, c.Categoria, c.DataAdmissao, c.PIS, c.Inscricao));
        return v;
    }

    // Counts only message 372 for file 3. Callers take differences before and after a call, so
    // rows left by earlier cases in the same test do not count.
    qint64 Inconsistencias372() const
    {
        return Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 372 AND NU_ARQUIVO = 3"));
    }
};

// ------------------------------------------------------------------------------------ edict date

TEST(DataEditalPagamento, DiaNoveUsaOMesAnteriorEDiaDezOProprio)
{
    // Payments on days 1 to 9 map to the first of the previous month, and payments from day 10 on
    // map to the first of their own month. 09/01/2024 crosses back to 12/2023, and an empty
    // payment date yields an empty edict.
    struct Caso {
        TDateTime pagamento, edital;
    } casos[] = {
        {Data(2024, 6, 9), Data(2024, 5, 1)},
        {Data(2024, 6, 10), Data(2024, 6, 1)},
        {Data(2024, 6, 1), Data(2024, 5, 1)},
        {Data(2024, 6, 30), Data(2024, 6, 1)},
        {Data(2024, 1, 9), Data(2023, 12, 1)},
        {Data(2024, 1, 10), Data(2024, 1, 1)},
        {DataVazia, DataVazia},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(Texto(c.pagamento));
        EXPECT_EQ(TCalculo::DataEditalPagamento(c.pagamento), c.edital);
    }
}

// ------------------------------------------------------------------------------------ one portion

// Indices under the edict of June 2024 for a competence of June 2005 due on 01/07/2005, paid on
// 10/06/2024: late index 0.1 (fine 1.1), interest 0.05 for an option after 1971.
class TTesteParcela : public TTesteCalculo
{
protected:
    const TDateTime edital = Data(2024, 6, 1);
    const TDateTime pagamento = Data(2024, 6, 10);
    const TDateTime competencia = Data(2005, 6, 1);
    // The guide row inserted at this due date has fine index 1.1; other due dates used below have
    // other rows, or none at all.
    const TDateTime devida = Data(2005, 7, 1);
    // An option in 2000 falls in the "after 09/1971" interest column, the only column set to 0.05
    // in SetUp.
    const TDateTime opcao = Data(2000, 1, 1);

    // Three guide rows: the normal due date, 04/07/2005 with a fine index of only 0.1 (the
    // negative-fine case), and 05/06/2005 (the case due in the competence's first ten days). There
    // is no row for 05/07/2005, so that date is the "no guide index" case.
    void SetUp() override
    {
        TTesteCalculo::SetUp();
        InserirGuia(edital, devida, pagamento, 0.1, 1.1);
        InserirGuia(edital, Data(2005, 7, 4), pagamento, 0.1, 0.1);
        InserirGuia(edital, Data(2005, 6, 5), pagamento, 0.1, 0.1);
        InserirSimplificado(edital, competencia, {0, 0, 0, 0, 0, 0.05});
    }
};

// One row of the rate table: portion code, contribution flag, on-time flag, base, movement code,
// bond category, an optional edict, then the expected amounts, the Ok flag and the expected Erro.
struct TCasoParcela {
    const char *nome;
    int parcela;
    char contribuicao;
    char noPrazo;
    double base;
    const char *codigo;
    int categoria;
    TDateTime edital; // 0: the fixture's
    double deposito, jam, contribuicaoValor, multaContribuicao, multa;
    bool ok;
    int erro;
};

TEST_F(TTesteParcela, TabelaDeAliquotasAoCentavo)
{
    // Deposits run at 8% of the base, 2% for category 7, and 2% for 408 with category 4 only when
    // the edict is 01/2003 or earlier. Interest is 5% of the deposit, e.g. 80.00 x 0.05 = 4.00.
    // Truncation gives 1234.56 x 0.08 = 98.7648 -> 98.76 and x 0.005 = 6.1728 -> 6.17. The fine
    // (400) is 40% of the base for I1, I4 and "l" and 20% for I2. It is zero for XX, I3 and
    // category 5, which still count as Ok.
    const TCasoParcela casos[] = {
        {"no prazo com contribuicao", 407, 'S', 'S', 1000, "I1", 1, 0, 80.00, 0, 5.00, 0, 0, true, 0},
        {"em atraso com contribuicao", 407, 'S', 'N', 1000, "I1", 1, 0, 80.00, 4.00, 5.00, 1.25, 16.00, true, 0},
        {"em atraso sem contribuicao", 407, 'N', 'N', 1000, "I1", 1, 0, 80.00, 4.00, 0, 0, 16.00, true, 0},
        {"no prazo sem contribuicao", 406, 'N', 'S', 1000, "I1", 1, 0, 80.00, 0, 0, 0, 0, true, 0},
        {"aprendiz no prazo com contribuicao", 407, 'S', 'S', 1000, "I1", 7, 0, 20.00, 0, 5.00, 0, 0, true, 0},
        {"aprendiz em atraso com contribuicao", 407, 'S', 'N', 1000, "I1", 7, 0, 20.00, 1.00, 5.00, 1.25, 4.00, true,
         0},
        {"aprendiz em atraso sem contribuicao", 407, 'N', 'N', 1000, "I1", 7, 0, 20.00, 1.00, 0, 0, 4.00, true, 0},
        {"prazo determinado com edital ate 01/2003", 408, 'N', 'S', 1000, "I1", 4, Data(2003, 1, 1), 20.00, 0, 0, 0, 0,
         true, 0},
        {"prazo determinado com edital depois de 01/2003", 408, 'N', 'S', 1000, "I1", 4, Data(2003, 2, 1), 80.00, 0, 0,
         0, 0, true, 0},
        {"base com centavos truncados", 407, 'S', 'S', 1234.56, "I1", 1, 0, 98.76, 0, 6.17, 0, 0, true, 0},
        {"multa no prazo com contribuicao", 400, 'S', 'S', 10000, "I1", 1, 0, 4000.00, 0, 1000.00, 0, 0, true, 0},
        {"multa I2 no prazo", 400, 'N', 'S', 10000, "I2", 1, 0, 2000.00, 0, 0, 0, 0, true, 0},
        {"multa I4 no prazo", 400, 'N', 'S', 10000, "I4", 1, 0, 4000.00, 0, 0, 0, 0, true, 0},
        {"multa L no prazo", 400, 'N', 'S', 10000, "l", 1, 0, 4000.00, 0, 0, 0, 0, true, 0},
        {"multa em atraso com contribuicao", 400, 'S', 'N', 10000, "I1", 1, 0, 4000.00, 200.00, 1000.00, 1200.00,
         4600.00, true, 0},
        {"multa I2 em atraso", 400, 'N', 'N', 10000, "I2", 1, 0, 2000.00, 100.00, 0, 0, 2300.00, true, 0},
        {"multa I1 em atraso", 400, 'N', 'N', 10000, "I1", 1, 0, 4000.00, 200.00, 0, 0, 4600.00, true, 0},
        {"multa de outro codigo", 400, 'N', 'N', 10000, "XX", 1, 0, 0, 0, 0, 0, 0, true, 0},
        {"multa de diretor nao empregado", 400, 'S', 'N', 10000, "I1", 5, 0, 0, 0, 0, 0, 0, true, 0},
        {"multa de I3", 400, 'N', 'N', 10000, "I3", 1, 0, 0, 0, 0, 0, 0, true, 0},
        {"base zero em atraso", 407, 'S', 'N', 0, "I1", 1, 0, 0, 0, 0, 0, 0, true, 0},
    };
    for (const TCasoParcela &c : casos) {
        SCOPED_TRACE(c.nome);
        TCalculo calculo;
        const TParcela p =
            calculo.CalcularParcela(c.parcela, QLatin1Char(c.contribuicao), QLatin1Char(c.noPrazo), c.base,
                                    QLatin1String(c.codigo), competencia, c.categoria, VencimentoDeposito(competencia),
                                    devida, pagamento, opcao, c.edital > 0 ? c.edital : edital);
        EXPECT_EQ(p.Ok, c.ok);
        EXPECT_EQ(calculo.Erro, c.erro);
        EXPECT_DOUBLE_EQ(p.Deposito, c.deposito);
        EXPECT_DOUBLE_EQ(p.Jam, c.jam);
        EXPECT_NEAR(p.Contribuicao, c.contribuicaoValor, 1e-9);
        EXPECT_NEAR(p.MultaContribuicao, c.multaContribuicao, 1e-9);
        EXPECT_NEAR(p.Multa, c.multa, 1e-9);
        EXPECT_EQ(p.DataDevida, devida);
        // For every portion except the fine, ParcelaBase is deposit plus interest; the fine's base
        // is built from other portions, as the next test shows.
        if (c.parcela != 400) {
            EXPECT_NEAR(p.ParcelaBase, c.deposito + c.jam, 1e-9);
        }
    }
}

TEST_F(TTesteParcela, ExemploEmAtrasoSomaOTotalDoIndice)
{
    TCalculo calculo;
    calculo.Parcelas[1] =
        calculo.CalcularParcela(407, QLatin1Char('S'), QLatin1Char('N'), 1000, QStringLiteral("I1"), competencia, 1,
                                VencimentoDeposito(competencia), devida, pagamento, opcao, edital);
    // Total adds deposit, interest, contribution, contribution fine and fine: 80.00 + 4.00 + 5.00
    // + 1.25 + 16.00 = 106.25, from the late row of the rate table.
    EXPECT_NEAR(calculo.Total(), 106.25, 1e-9);
}

// The fine reads the ParcelaBase of the portions already held in Parcelas and adds it to the given
// base: 900 + 84 + 16 = 1000, and 40% of that is a 400.00 deposit. The fine therefore has to be
// computed after the other portions.
TEST_F(TTesteParcela, MultaSomaAsParcelasJaCalculadasNaBase)
{
    TCalculo calculo;
    calculo.Parcelas[0].ParcelaBase = 84.00;
    calculo.Parcelas[1].ParcelaBase = 16.00;
    const TParcela p =
        calculo.CalcularParcela(400, QLatin1Char('N'), QLatin1Char('S'), 900, QStringLiteral("I1"), competencia, 1,
                                VencimentoDeposito(competencia), devida, pagamento, opcao, edital);
    EXPECT_DOUBLE_EQ(p.ParcelaBase, 1000.00);
    EXPECT_DOUBLE_EQ(p.Deposito, 400.00);
}

// Each case breaks one look-up and expects the portion to fail. Erro is 0 when the guide row
// itself is missing, 372 for a missing fine index, interest index or option date, and 475 for a
// negative result. Only the missing month-before interest records an inconsistency row.
TEST_F(TTesteParcela, IndicesAusentesOuNegativosFalhamAParcela)
{
    // 04/07/2005 has a fine index of 0.1: an I2 fine late by that index would be negative.
    struct Caso {
        const char *nome;
        int parcela;
        const char *codigo;
        TDateTime competencia;
        TDateTime devida;
        int erro;
        int inconsistencias;
        bool semOpcao = false;
    } casos[] = {
        {"sem indice da guia antes do vencimento", 407, "I1", competencia, Data(2005, 7, 5), 0, 0},
        {"sem indice de multa da guia", 400, "I1", competencia, Data(2005, 7, 5), 372, 0},
        // Due within the competence's first ten days: the interest of the month before, absent.
        {"sem indice de juros do mes anterior", 407, "I1", competencia, Data(2005, 6, 5), 372, 1},
        {"sem data de opcao", 406, "I1", competencia, devida, 372, 0, true},
        {"valor negativo", 400, "I2", competencia, Data(2005, 7, 4), 475, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 antes = Inconsistencias372();
        TCalculo calculo;
        const TParcela p = calculo.CalcularParcela(
            c.parcela, QLatin1Char('N'), QLatin1Char('N'), 10000, QLatin1String(c.codigo), c.competencia, 1,
            VencimentoDeposito(c.competencia), c.devida, pagamento, c.semOpcao ? DataVazia : opcao, edital);
        EXPECT_FALSE(p.Ok);
        EXPECT_EQ(calculo.Erro, c.erro);
        EXPECT_EQ(Inconsistencias372() - antes, c.inconsistencias);
    }
}

// ------------------------------------------------------------------------------------ indices

TEST_F(TTesteCalculo, IndiceJamPeloAnoDaOpcaoEPelaCategoria)
{
    // With the option year picking the column, category 1 takes 1967 through 1970 by year, up to
    // 22/09/1971 the fifth column and from 23/09/1971 the last. An option before 1967, or no
    // option, gives -1. Category 2 always takes the last column, even with no option date.
    const TDateTime edital = Data(2024, 6, 1);
    const TDateTime competencia = Data(2024, 3, 1);
    InserirSimplificado(edital, competencia, {0.67, 0.68, 0.69, 0.70, 0.71, 0.72});
    struct Caso {
        int categoria;
        TDateTime opcao;
        double indice;
    } casos[] = {
        {1, Data(1967, 5, 1), 0.67}, {1, Data(1968, 1, 1), 0.68},  {1, Data(1969, 12, 31), 0.69},
        {1, Data(1970, 6, 1), 0.70}, {1, Data(1971, 9, 22), 0.71}, {1, Data(1971, 9, 23), 0.72},
        {1, Data(2010, 3, 1), 0.72}, {1, Data(1966, 12, 31), -1},  {1, DataVazia, -1},
        {2, Data(1967, 5, 1), 0.72}, {2, DataVazia, 0.72},
    };
    TCalculo calculo;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.categoria) + " " + Texto(c.opcao));
        EXPECT_DOUBLE_EQ(calculo.IndiceJam(c.categoria, competencia, c.opcao, edital), c.indice);
    }
    // Every look-up so far found its row, so none of them, not even the -1 results, recorded an
    // inconsistency.
    EXPECT_EQ(Inconsistencias372(), 0);
    // A competence with no row, or the same competence under another edict, each returns -1 and
    // each records one inconsistency, giving two in total.
    EXPECT_DOUBLE_EQ(calculo.IndiceJam(1, Data(2024, 2, 1), Data(2010, 3, 1), edital), -1);
    EXPECT_DOUBLE_EQ(calculo.IndiceJam(1, competencia, Data(2010, 3, 1), Data(2024, 5, 1)), -1);
    EXPECT_EQ(Inconsistencias372(), 2);
}

// Pro-rata rows for days 5, 8 and 10 hold 0.011, 0.022 and 0.033. A competence in the edict's
// month takes the first index and one month before takes the second. An older competence takes
// 0.033 times a factor whose set depends on the payment day and, on day 5, on whether the
// competence is before 09/1989.
TEST_F(TTesteCalculo, IndiceAtrasoPeloMesDoEditalConjuntoEColuna)
{
    const TDateTime edital = Data(2024, 6, 1);
    const TDateTime dia5 = Data(2024, 6, 5), dia8 = Data(2024, 6, 8), dia10 = Data(2024, 6, 10);
    for (TDateTime p : {dia5, dia8, dia10})
        InserirProRata(edital, p, 0.011, 0.022, 0.033);
    // Factor rows exist only for these competences, so 02/2024 has none and gives an index of 0.
    for (TDateTime c : {Data(1989, 8, 1), Data(1989, 9, 1), Data(1971, 9, 1), Data(1971, 10, 1), Data(2024, 3, 1)})
        InserirSimplificado(edital, c, {}, {1.1, 1.2, 1.3, 1.4, 1.5, 1.6}, {2.1, 2.2, 2.3, 2.4, 2.5, 2.6});
    // Used by the truncation case: 0.0333333333333 x 1.6 = 0.05333333333328, cut to nine places as
    // 0.053333333.
    InserirProRata(edital, Data(2024, 6, 11), 0, 0, 0.0333333333333);

    struct Caso {
        const char *nome;
        TDateTime pagamento, competencia, opcao;
        double indice;
    } casos[] = {
        {"mesmo mes do edital", dia10, Data(2024, 6, 1), Data(1968, 1, 1), 0.011},
        {"um mes antes", dia10, Data(2024, 5, 1), Data(1968, 1, 1), 0.022},
        {"competencia depois do edital", dia10, Data(2024, 7, 1), Data(1968, 1, 1), 0},
        {"dia 10: conjunto 1", dia10, Data(2024, 3, 1), Data(1968, 1, 1), 0.0396},
        {"dia 8: conjunto 2", dia8, Data(2024, 3, 1), Data(1968, 1, 1), 0.0726},
        {"dia 5 antes de 09/1989: conjunto 2", dia5, Data(1989, 8, 1), Data(1967, 1, 1), 0.0693},
        {"dia 5 desde 09/1989: conjunto 1", dia5, Data(1989, 9, 1), Data(1967, 1, 1), 0.0363},
        {"competencia antes de 23/09/1971", dia10, Data(1971, 9, 1), Data(1980, 1, 1), 0.0495},
        {"competencia depois de 23/09/1971", dia10, Data(1971, 10, 1), Data(1980, 1, 1), 0.0528},
        {"opcao antes de 1967 sem fator", dia10, Data(2024, 3, 1), Data(1966, 1, 1), 0.033},
        {"sem linha do fator", dia10, Data(2024, 2, 1), Data(1968, 1, 1), 0},
        {"sem linha do recolhimento", Data(2024, 6, 12), Data(2024, 3, 1), Data(1968, 1, 1), 0},
        {"cortado em nove casas", Data(2024, 6, 11), Data(2024, 3, 1), Data(1980, 1, 1), 0.053333333},
    };
    TCalculo calculo;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The competence is passed as both the first and the third argument.
        EXPECT_NEAR(calculo.IndiceAtraso(c.competencia, c.pagamento, c.competencia, c.opcao, edital), c.indice, 1e-12);
    }
}

// ------------------------------------------------------------------------------------ whole bonds

// One bond of category 1 (FPAS 515, SIMPLES 1), admitted and opting on 01/03/2010, bases 3000.00
// before and in the month of the rescission, no prior-notice amount, no balance.
class TTesteVinculoCalculo : public TTesteCalculo
{
protected:
    // Zeroes the balance, its origin, the notice amount and the complement deposits, so each test
    // sets only the amounts it needs.
    void SetUp() override
    {
        TTesteCalculo::SetUp();
        GravarVinculo();
        // An empty first argument leaves the bond row untouched and changes only the rescission
        // row.
        Alterar(QString(), QStringLiteral("VR_SALDO_RESCISORIO = 0, IC_ORIGEM_SALDO_RESCISORIO = 'N', "
                                          "VR_AVISO_PREVIO = 0, VR_DEPOSITO_CMPLO_SALDO = 0"));
    }
};

TEST_F(TTesteVinculoCalculo, VencimentosPorAvisoPrevio)
{
    // March/April 2024; 07 and 08/03 are holidays in the worked-notice case with a holiday.
    struct Caso {
        const char *nome;
        TDateTime movimento;
        int aviso;
        bool feriados;
        // Expected due dates for 406, for 407 (also used for 408) and for the fine 400.
        TDateTime d406, d407, d400;
    } casos[] = {
        {"trabalhado no dia 6", Data(2024, 3, 6), 1, false, Data(2024, 3, 7), Data(2024, 3, 7), Data(2024, 3, 7)},
        {"trabalhado no dia 6 com o dia 7 feriado", Data(2024, 3, 6), 1, true, Data(2024, 3, 6), Data(2024, 3, 11),
         Data(2024, 3, 11)},
        {"trabalhado no dia 15", Data(2024, 3, 15), 1, false, Data(2024, 3, 7), Data(2024, 3, 18), Data(2024, 3, 18)},
        {"trabalhado no dia 15 com o dia 7 feriado", Data(2024, 3, 15), 1, true, Data(2024, 3, 6), Data(2024, 3, 18),
         Data(2024, 3, 18)},
        {"sem aviso", Data(2024, 3, 15), 0, false, Data(2024, 3, 7), Data(2024, 3, 18), Data(2024, 3, 18)},
        {"indenizado em 25/03", Data(2024, 3, 25), 2, false, Data(2024, 3, 7), Data(2024, 4, 4), Data(2024, 4, 4)},
        {"indenizado em 30/03", Data(2024, 3, 30), 2, false, Data(2024, 3, 7), Data(2024, 4, 5), Data(2024, 4, 9)},
        {"dispensa em 30/03", Data(2024, 3, 30), 3, false, Data(2024, 3, 7), Data(2024, 4, 5), Data(2024, 4, 9)},
    };
    // A payment on 01/03 precedes every expected due date, so all four portions must come out on
    // time, as checked at the end of each case.
    AbrirRecolhimento(Data(2024, 3, 1));
    // A non-zero notice amount makes the 408 portion get a due date, which is compared with the
    // 407 one.
    Alterar(QString(), QStringLiteral("VR_AVISO_PREVIO = 500"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The business-day table is rewritten for every case because an earlier case may have left
        // 07/03 and 08/03 out.
        if (c.feriados)
            DefinirDiasUteis(Data(2024, 3, 1), Data(2024, 4, 30), {Data(2024, 3, 7), Data(2024, 3, 8)});
        else
            DefinirDiasUteis(Data(2024, 3, 1), Data(2024, 4, 30));
        Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = %1, IC_AVISO_PREVIO = %2")
                    .arg(U::SqlData(c.movimento))
                    .arg(c.aviso),
                QString());
        TCalculo calculo;
        const auto v = Ler();
        ASSERT_TRUE(calculo.Calcular(v.get()));
        EXPECT_EQ(Texto(calculo.Parcelas[0].DataDevida), Texto(c.d406));
        EXPECT_EQ(Texto(calculo.Parcelas[1].DataDevida), Texto(c.d407));
        EXPECT_EQ(Texto(calculo.Parcelas[2].DataDevida), Texto(c.d407));
        EXPECT_EQ(Texto(calculo.Parcelas[3].DataDevida), Texto(c.d400));
        for (const TParcela &p : calculo.Parcelas)
            EXPECT_EQ(p.NoPrazo, QLatin1Char('S'));
    }
}

TEST_F(TTesteVinculoCalculo, DissidioPosteriorVenceNoDepositoDoDissidio)
{
    DefinirDiasUteis(Data(2024, 3, 1), Data(2024, 5, 31));
    AbrirRecolhimento(Data(2024, 3, 1));
    // The agreement dated 20/04/2024 moves every due date to 07/05/2024, and its competences to
    // 03/2024 and 04/2024. The balance of 9999 and the complement of 150 are given only to show
    // that they are ignored.
    Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-03-15', IC_AVISO_PREVIO = 1"),
            QStringLiteral("DT_DISSIDIO = '2024-04-20', VR_DISSIDIO = 2000, VR_SALDO_RESCISORIO = 9999, "
                           "VR_AVISO_PREVIO = 500, VR_DEPOSITO_CMPLO_SALDO = 150"));
    TCalculo calculo;
    const auto v = Ler();
    ASSERT_TRUE(calculo.Calcular(v.get()));
    for (const TParcela &p : calculo.Parcelas)
        EXPECT_EQ(Texto(p.DataDevida), Texto(Data(2024, 5, 7)));
    // The competences follow the agreement, and its amount is the whole balance base: neither the
    // balance nor a complement total left from before is added.
    EXPECT_EQ(calculo.Parcelas[0].Competencia, Data(2024, 3, 1));
    EXPECT_EQ(calculo.Parcelas[1].Competencia, Data(2024, 4, 1));
    EXPECT_DOUBLE_EQ(calculo.BaseMultaSaldo, 2000.00);
    // The fine base is the agreement amount plus the deposits 8% x 3000 = 240.00 for each of the
    // two months and 8% x 500 = 40.00 of notice.
    EXPECT_DOUBLE_EQ(calculo.Parcelas[3].ParcelaBase, 2000.00 + 240.00 + 240.00 + 40.00);
}

TEST_F(TTesteVinculoCalculo, ContribuicaoPorCompetenciaEMovimentacao)
{
    // On time in every case: the due dates are after the payment date.
    struct Caso {
        const char *nome;
        TDateTime movimento;
        const char *codigo;
        // One S/N character per portion, built from ContribuicaoDevida in portion order.
        const char *flags; // 406, 407, 408, 400
    } casos[] = {
        {"12/2001 nao, 01/2002 sim", Data(2002, 1, 15), "I1", "NSSS"},
        {"dispensa em 2001", Data(2001, 12, 14), "I1", "NNNN"},
        {"12/2006 sim, 01/2007 nao", Data(2007, 1, 15), "I1", "SNNS"},
        {"dispensa em 2019 com os 10%", Data(2019, 12, 16), "I1", "NNNS"},
        {"dispensa em 2020 sem os 10%", Data(2020, 1, 15), "I1", "NNNN"},
        {"I2 sem contribuicao na multa", Data(2002, 1, 15), "I2", "NSSN"},
    };
    Alterar(QString(), QStringLiteral("VR_AVISO_PREVIO = 1000, VR_SALDO_RESCISORIO = 10000"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The collection opens on the first of the movement month, before every due date, so every
        // case is on time.
        AbrirRecolhimento(Data(Datas::Ano(c.movimento), Datas::Mes(c.movimento), 1));
        Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = %1, CO_MOVIMENTACAO = '%2'")
                    .arg(U::SqlData(c.movimento), QLatin1String(c.codigo)),
                QString());
        TCalculo calculo;
        const auto v = Ler();
        ASSERT_TRUE(calculo.Calcular(v.get()));
        QString flags;
        for (const TParcela &p : calculo.Parcelas)
            flags += p.ContribuicaoDevida;
        EXPECT_EQ(flags, QLatin1String(c.flags));
        // On time the contribution is the difference of the two rates: 0.5% of the pay, 10% of the
        // fine base (10000.00 plus the deposits 240.00, 240.00 and 80.00).
        const double contribuicao[] = {15.00, 15.00, 5.00, 1056.00};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(calculo.Parcelas[i].Contribuicao, c.flags[i] == 'S' ? contribuicao[i] : 0.0, 1e-9) << i;
    }
}

// The fine base from the balance: paid on 07/06/2024 (edict 05/2024), dismissed on 20/06/2024, on
// time; 10000.00 of balance and 150.00 of complement deposits.
TEST_F(TTesteVinculoCalculo, BaseDaMultaPeloSaldoEJurosDoSaldo)
{
    DefinirDiasUteis(Data(2024, 6, 1), Data(2024, 7, 31));
    AbrirRecolhimento(Data(2024, 6, 7));
    // The only interest row is 0.012345 for 02/2024 under the 05/2024 edict, so only a credit date
    // in March finds its month-before index.
    InserirSimplificado(Data(2024, 5, 1), Data(2024, 2, 1), {0, 0, 0, 0, 0, 0.012345});
    Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-06-20', IC_AVISO_PREVIO = 1"),
            QStringLiteral("VR_SALDO_RESCISORIO = 10000, VR_DEPOSITO_CMPLO_SALDO = 150"));
    struct Caso {
        const char *nome;
        const char *origem;
        bool conta;
        const char *credito; // SQL literal
        bool ok;
        double jamSaldo, base;
        int inconsistencias;
    } casos[] = {
        {"credito antes do edital", "C", true, "'2024-03-15'", true, 123.45, 10273.45, 0},
        {"credito no mes do edital", "C", true, "'2024-05-10'", true, 0, 10150.00, 0},
        {"saldo do empregador", "E", true, "'2024-03-15'", true, 0, 10150.00, 0},
        {"sem indice de juros do saldo", "C", true, "'2024-01-20'", false, 0, 0, 1},
        {"conta sem data de credito", "C", true, "NULL", false, 0, 0, 0},
        {"sem conta", "C", false, "NULL", false, 0, 0, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Every case starts with no account, so the case without one really has none.
        Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
        if (c.conta) {
            InserirConta(Chave(), 1, 10000);
            Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = ") +
                     QLatin1String(c.credito));
        }
        Alterar(QString(), QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = '%1'").arg(QLatin1String(c.origem)));
        const qint64 antes = Inconsistencias372();
        TCalculo calculo;
        const auto v = Ler();
        EXPECT_EQ(calculo.Calcular(v.get()), c.ok);
        EXPECT_EQ(calculo.Erro, c.ok ? 0 : 372);
        EXPECT_DOUBLE_EQ(calculo.JamSaldo, c.jamSaldo);
        EXPECT_EQ(Inconsistencias372() - antes, c.inconsistencias);
        if (c.ok) {
            EXPECT_NEAR(calculo.BaseMultaSaldo, c.base, 1e-9);
            // Then the deposits 240.00 and 240.00 of the months, 40% of it all as the fine.
            EXPECT_NEAR(calculo.Parcelas[3].ParcelaBase, c.base + 480.00, 1e-9);
            // The fine deposit is 40% of base plus the two 240.00 deposits, truncated to two
            // decimals.
            EXPECT_DOUBLE_EQ(calculo.Parcelas[3].Deposito, U::Truncar((c.base + 480.00) * 0.4, 2));
        } else {
            // A failed balance step computes no portion at all.
            for (const TParcela &p : calculo.Parcelas) {
                EXPECT_FALSE(p.Ok);
                EXPECT_EQ(p.Deposito, 0.0);
            }
            EXPECT_EQ(calculo.Total(), 0.0);
        }
    }
}

// The stored balance interest: the computed one, or 0 when a collective-agreement amount is given.
TEST_F(TTesteVinculoCalculo, JurosDoSaldoGravados)
{
    DefinirDiasUteis(Data(2024, 6, 1), Data(2024, 7, 31));
    AbrirRecolhimento(Data(2024, 6, 7));
    InserirSimplificado(Data(2024, 5, 1), Data(2024, 2, 1), {0, 0, 0, 0, 0, 0.012345});
    InserirConta(Chave(), 1, 10000);
    Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2024-03-15'"));
    Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-06-20', IC_AVISO_PREVIO = 1"),
            QStringLiteral("VR_SALDO_RESCISORIO = 10000, IC_ORIGEM_SALDO_RESCISORIO = 'C'"));
    const QString rescisao = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + Chave().Condicao();
    // With no agreement amount the computed 123.45 is stored. With an agreement of 500 the stored
    // value is 0, while JamSaldo in memory still holds 123.45.
    for (const auto &[dissidio, guardado] : {std::pair{"NULL", "123.45"}, std::pair{"500", "0"}}) {
        SCOPED_TRACE(dissidio);
        Alterar(QString(), QStringLiteral("VR_DISSIDIO = %1").arg(QLatin1String(dissidio)));
        TCalculo calculo;
        const auto v = Ler();
        // CalcularGravar returns a negative value (-1 in the failure test) when the calculation
        // fails, so zero or more means it succeeded.
        ASSERT_GE(calculo.CalcularGravar(v.get()), 0.0);
        EXPECT_DOUBLE_EQ(calculo.JamSaldo, 123.45);
        EXPECT_EQ(Valor(QStringLiteral("VR_JAM_SALDO_RESCISORIO"), rescisao).toDouble(),
                  QString::fromLatin1(guardado).toDouble());
    }
}

TEST_F(TTesteVinculoCalculo, ContribuicaoPeloFpasEPeloSimples)
{
    struct Caso {
        int fpas, simples;
        const char *flags; // 406 (12/2001: never), 407, 408, 400
    } casos[] = {
        {515, 1, "NSSS"}, {868, 1, "NNNN"}, {515, 5, "NNNN"}, {515, 6, "NNNN"}, {515, 2, "NNNS"},
        {604, 1, "NSSS"}, {604, 3, "NSSS"}, {604, 2, "NNNS"}, {604, 4, "NNNS"},
    };
    AbrirRecolhimento(Data(2002, 1, 1));
    Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2002-01-15'"),
            QStringLiteral("VR_AVISO_PREVIO = 1000, VR_SALDO_RESCISORIO = 10000"));
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::to_string(c.fpas) + " " + std::to_string(c.simples));
        // No WHERE clause: every company row takes the case's FPAS and SIMPLES.
        Executar(
            QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NU_INSS = %1, NU_SIMPLES = %2").arg(c.fpas).arg(c.simples));
        TCalculo calculo;
        const auto v = Ler();
        ASSERT_TRUE(calculo.Calcular(v.get()));
        QString flags;
        for (const TParcela &p : calculo.Parcelas)
            flags += p.ContribuicaoDevida;
        EXPECT_EQ(flags, QLatin1String(c.flags));
    }
}

TEST_F(TTesteVinculoCalculo, VinculoSemDataDeMovimentacaoNaoCalcula)
{
    AbrirRecolhimento(Data(2024, 6, 10));
    // A bond with no movement date cannot be calculated: Calcular returns false, yet leaves Erro
    // at 0 and every due date empty.
    Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = NULL"), QStringLiteral("VR_SALDO_RESCISORIO = 10000"));
    TCalculo calculo;
    const auto v = Ler();
    EXPECT_FALSE(calculo.Calcular(v.get()));
    EXPECT_EQ(calculo.Erro, 0);
    EXPECT_EQ(calculo.Total(), 0.0);
    for (const TParcela &p : calculo.Parcelas)
        EXPECT_TRUE(Datas::Vazia(p.DataDevida));
}

// Paid on 10/06/2024 (edict 06/2024), dismissed on 19/04/2024 with worked notice: every portion is
// late. 406 takes the pro-rata index (0.0824 x 1.05), 407 and 408 the guide index 0.085, the fine
// the guide's fine index 1.01; interest 0.0123 for 03/2024 and 0.005 for 04/2024.
class TTesteVinculoAtrasado : public TTesteVinculoCalculo
{
protected:
    const TDateTime edital = Data(2024, 6, 1);
    const TDateTime pagamento = Data(2024, 6, 10);

    // Payment 10/06/2024 under the June edict, after every due date, so every portion is late.
    // There are factors 1.05 and 1.07 for 03 and 04/2024, and guide index 0.085 with fine index
    // 1.01 for the due date 22/04/2024.
    void SetUp() override
    {
        TTesteVinculoCalculo::SetUp();
        DefinirDiasUteis(Data(2024, 3, 1), Data(2024, 7, 31));
        AbrirRecolhimento(pagamento);
        InserirProRata(edital, pagamento, 0.08, 0.081, 0.0824);
        InserirSimplificado(edital, Data(2024, 3, 1), {0, 0, 0, 0, 0, 0.0123}, {0, 0, 0, 0, 0, 1.05});
        InserirSimplificado(edital, Data(2024, 4, 1), {0, 0, 0, 0, 0, 0.005}, {0, 0, 0, 0, 0, 1.07});
        InserirGuia(edital, Data(2024, 4, 22), pagamento, 0.085, 1.01);
        PrepararVinculo(PisA);
    }

    // Dismissal on Friday 19/04/2024 with worked notice, a balance of 10000, no notice amount and
    // no complement. The helper is shared so that other bonds can be given the same data by PIS.
    void PrepararVinculo(qint64 pis) const
    {
        Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-04-19', IC_AVISO_PREVIO = 1"),
                QStringLiteral("VR_SALDO_RESCISORIO = 10000, IC_ORIGEM_SALDO_RESCISORIO = 'N', VR_AVISO_PREVIO = 0, "
                               "VR_DEPOSITO_CMPLO_SALDO = 0"),
                pis);
    }
};

TEST_F(TTesteVinculoAtrasado, TodasAsParcelasAoCentavo)
{
    TCalculo calculo;
    const auto v = Ler();
    ASSERT_TRUE(calculo.Calcular(v.get()));
    EXPECT_EQ(calculo.Erro, 0);
    struct Esperado {
        TDateTime devida;
        double deposito, jam, multa;
    } esperado[] = {
        {Data(2024, 4, 5), 240.00, 2.95, 16.61},
        {Data(2024, 4, 22), 240.00, 1.20, 13.80},
        {DataVazia, 0, 0, 0},
        {Data(2024, 4, 22), 4193.66, 20.96, 4256.57},
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const TParcela &p = calculo.Parcelas[i];
        EXPECT_TRUE(p.Ok);
        EXPECT_EQ(p.NoPrazo, QLatin1Char('N'));
        EXPECT_EQ(p.ContribuicaoDevida, QLatin1Char('N'));
        EXPECT_EQ(Texto(p.DataDevida), Texto(esperado[i].devida));
        EXPECT_NEAR(p.Deposito, esperado[i].deposito, 1e-9);
        EXPECT_NEAR(p.Jam, esperado[i].jam, 1e-9);
        EXPECT_NEAR(p.Multa, esperado[i].multa, 1e-9);
        EXPECT_EQ(p.Contribuicao + p.MultaContribuicao, 0.0);
    }
    // 10000 + (240.00 + 2.95) + (240.00 + 1.20) = 10484.15. 40% of that is 4193.66, and 4193.66 x
    // 0.005 = 20.9683 -> 20.96 is the fine's interest.
    EXPECT_NEAR(calculo.Parcelas[3].ParcelaBase, 10484.15, 1e-9);
    // 259.56 + 255.00 + 0 + 8471.19 = 8985.75, the per-portion sums of deposit, interest and fine.
    EXPECT_NEAR(calculo.Total(), 8985.75, 1e-9);
}

TEST_F(TTesteVinculoAtrasado, GravaAsColunasERecarregaARescisao)
{
    // Values stored beforehand, so the checks below prove that calculating overwrites them with 0
    // and null.
    Alterar(QString(), QStringLiteral("VR_JAM_SALDO_RESCISORIO = 7.77, DT_DEVIDA_AVISO_PREVIO = '2000-01-01'"));
    TCalculo calculo;
    const auto v = Ler();
    EXPECT_NEAR(calculo.CalcularGravar(v.get()), 8985.75, 1e-9);

    const QString tabela = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + Chave().Condicao();
    const std::vector<std::pair<const char *, const char *>> colunas = {
        {"VR_JAM_SALDO_RESCISORIO", "0"},
        {"DT_DEVIDA_ANTERIOR_RESCISAO", "05/04/2024"},
        {"VR_DEPOSITO_ANTERIOR_RESCISAO", "240"},
        {"VR_JAM_ANTERIOR_RESCISAO", "2.95"},
        {"VR_MULTA_ANTERIOR_RESCISAO", "16.61"},
        {"VR_CNTRO_ANTERIOR_RESCISAO", "0"},
        {"VR_MULTA_CNTRO_ANTERIOR_RSCSO", "0"},
        {"DT_DEVIDA_RESCISAO", "22/04/2024"},
        {"VR_DEPOSITO_RESCISAO", "240"},
        {"VR_JAM_RESCISAO", "1.2"},
        {"VR_MULTA_RESCISAO", "13.8"},
        {"DT_DEVIDA_AVISO_PREVIO", ""},
        {"VR_DEPOSITO_AVISO_PREVIO", "0"},
        {"DT_DEVIDA_MULTA_RESCISORIA", "22/04/2024"},
        {"VR_DEPOSITO_MULTA_RESCISORIA", "4193.66"},
        {"VR_JAM_MULTA_RESCISORIA", "20.96"},
        {"VR_MULTA_MULTA_RESCISORIA", "4256.57"},
        {"VR_CNTRO_MULTA_RESCISORIA", "0"},
        {"VR_MULTA_CNTRO_MULTA_RESCISORIA", "0"},
        {"VR_REMUNERACAO_RESCISAO", "3000"},
    };
    for (const auto &[coluna, valor] : colunas)
        EXPECT_EQ(Valor(QLatin1String(coluna), tabela), QLatin1String(valor)) << coluna;
    // Checks that the notice due date is stored as NULL, not as an empty value.
    EXPECT_EQ(Contar(tabela + QStringLiteral(" AND DT_DEVIDA_AVISO_PREVIO IS NULL")), 1);

    // The bond's record carries what was stored.
    const TRescisao &r = v->Rescisao();
    // After CalcularGravar the bond object holds the same values as the table, without having to
    // be read again.
    EXPECT_DOUBLE_EQ(r.ParcelaMultaRescisoria.Multa, 4256.57);
    EXPECT_DOUBLE_EQ(r.ParcelaAnteriorRescisao.Jam, 2.95);
    EXPECT_TRUE(Datas::Vazia(r.DataDevidaAvisoPrevio));
    EXPECT_EQ(r.DataDevidaRescisao, Data(2024, 4, 22));
    EXPECT_DOUBLE_EQ(r.JamSaldoRescisorio, 0.0);
}

TEST_F(TTesteVinculoAtrasado, CalculoQueFalhaNaoGravaNada)
{
    // Without pro-rata rows the late 406 portion has no index, so the calculation fails with 372
    // and returns -1. The earlier stored 1.23 must stay in place.
    Executar(QStringLiteral("DELETE FROM SFGTBT18_INDICE_PRORATA"));
    Alterar(QString(), QStringLiteral("VR_DEPOSITO_RESCISAO = 1.23"));
    TCalculo calculo;
    const auto v = Ler();
    EXPECT_EQ(calculo.CalcularGravar(v.get()), -1.0);
    EXPECT_EQ(calculo.Erro, 372);
    EXPECT_EQ(Valor(QStringLiteral("VR_DEPOSITO_RESCISAO"),
                    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + Chave().Condicao()),
              QStringLiteral("1.23"));
}

TEST_F(TTesteVinculoAtrasado, VinculoQueFalhaDepoisDeUmBomNaoHerdaParcelas)
{
    GravarVinculo(PisB);
    PrepararVinculo(PisB);
    // The second bond was dismissed in February: no factor for its first portion's late index.
    Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-02-20'"), QString(), PisB);
    TCalculo calculo;
    const auto bom = Ler(PisA);
    ASSERT_TRUE(calculo.Calcular(bom.get()));
    ASSERT_GT(calculo.Total(), 0.0);

    const auto ruim = Ler(PisB);
    // A failed call must clear the portions left by the previous successful bond, including
    // ParcelaBase, which the fine would otherwise read. A null bond also returns false.
    EXPECT_FALSE(calculo.Calcular(ruim.get()));
    EXPECT_EQ(calculo.Erro, 372);
    for (const TParcela &p : calculo.Parcelas) {
        EXPECT_FALSE(p.Ok);
        EXPECT_EQ(p.Deposito + p.Jam + p.Multa + p.Contribuicao + p.MultaContribuicao, 0.0);
        EXPECT_EQ(p.ParcelaBase, 0.0);
    }
    EXPECT_EQ(calculo.Total(), 0.0);
    EXPECT_FALSE(calculo.Calcular(nullptr));
    EXPECT_FALSE(calculo.Parcelas[3].Ok);
}

TEST_F(TTesteVinculoAtrasado, VariosVinculosNaoConsultamIndicesPorParcela)
{
    GravarVinculo(PisB);
    GravarVinculo(PisC);
    for (qint64 pis : {PisA, PisB, PisC}) {
        PrepararVinculo(pis);
        Alterar(QString(), QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO = 'C'"), pis);
        InserirConta(Chave(pis), 1, 10000);
    }
    // A credit on 20/05/2024 takes April's interest, 0.005, for each of the three bonds.
    Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2024-05-20'"));
    std::vector<std::unique_ptr<TVinculo>> vinculos;
    for (qint64 pis : {PisA, PisB, PisC})
        vinculos.push_back(Ler(pis));

    TCalculo calculo;
    TDBUtils *real = BancoDados();
    TBancoGravador gravador(*real);
    DefinirBancoDados(&gravador);
    // The guard puts the real database back on every way out of the test, including an ASSERT that
    // returns early.
    const auto restaurar = qScopeGuard([real] { DefinirBancoDados(real); });
    // Accounts are loaded once before the loop, which is why their table is queried only once for
    // all three bonds.
    calculo.CarregarCreditosJuros();
    for (const auto &v : vinculos) {
        ASSERT_TRUE(calculo.Calcular(v.get()));
        // 10000.00 x 0.005 of April, the month before the credit.
        EXPECT_DOUBLE_EQ(calculo.JamSaldo, 50.00);
    }
    const auto contar = [&gravador](const char *tabela) {
        return std::count_if(gravador.Consultas.begin(), gravador.Consultas.end(),
                             [tabela](const QString &sql) { return sql.contains(QLatin1String(tabela)); });
    };
    // Each index table and the open collection are read once for three bonds, so the indices are
    // kept across Calcular calls rather than queried per portion.
    EXPECT_EQ(contar("SFGTBT16_"), 1);
    EXPECT_EQ(contar("SFGTBT17_"), 1);
    EXPECT_EQ(contar("SFGTBT18_"), 1);
    EXPECT_EQ(contar("SFGTBG10_"), 1);
    EXPECT_EQ(contar("SFGTBG01_"), 1);
    EXPECT_EQ(calculo.LeiturasIndices(), 3);
}

struct TSaidaComando {
    int codigo;
    QString saida, erro;
};

TEST_F(TTesteVinculoAtrasado, ComandoCalcularMostraAMemoriaSemGravar)
{
    GravarVinculo(PisB);
    PrepararVinculo(PisB);
    Alterar(QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-02-20'"), QString(), PisB);
    const auto rodar = [this](const QStringList &argumentos) {
        // The database is closed while the command line tool runs and reopened by the guard when
        // the lambda returns.
        Sistema::FecharBaseDados();
        const auto reabrir = qScopeGuard([] { Sistema::AbrirBaseDados(); });
        const TSaidaTorvcli execucao = RodarTorvcli(Pasta(), argumentos);
        EXPECT_TRUE(execucao.terminou);
        return TSaidaComando{execucao.codigo, execucao.saida, execucao.erro};
    };

    const TSaidaComando todos = rodar({QStringLiteral("calcular"), QStringLiteral("--json")});
    ASSERT_EQ(todos.codigo, 0) << todos.erro.toStdString();
    QJsonParseError erroJson;
    const QJsonArray lista = QJsonDocument::fromJson(todos.saida.toUtf8(), &erroJson).array();
    ASSERT_EQ(erroJson.error, QJsonParseError::NoError) << todos.saida.toStdString();
    ASSERT_EQ(lista.size(), 2);
    // The order of the JSON array is not relied on; the two bonds are told apart by PIS.
    const QJsonObject bom =
        lista[0].toObject()["pis"].toString() == QString::number(PisA) ? lista[0].toObject() : lista[1].toObject();
    const QJsonObject ruim =
        lista[0].toObject()["pis"].toString() == QString::number(PisA) ? lista[1].toObject() : lista[0].toObject();
    EXPECT_EQ(bom["tipo"].toInt(), 1);
    // JSON numbers are read as doubles, so the CNPJ is compared as a double.
    EXPECT_EQ(bom["inscricao"].toDouble(), static_cast<double>(ApoioVinculo::Cnpj));
    EXPECT_EQ(bom["categoria"].toInt(), 1);
    EXPECT_EQ(bom["admissao"].toString(), QStringLiteral("2010-03-01"));
    EXPECT_TRUE(bom["ok"].toBool());
    EXPECT_EQ(bom["erro"].toInt(), 0);
    EXPECT_FALSE(ruim["ok"].toBool());
    EXPECT_EQ(ruim["erro"].toInt(), 372);
    const QJsonObject parcelas = bom["parcelas"].toObject();
    EXPECT_EQ(parcelas["406"].toObject()["vencimento"].toString(), QStringLiteral("2024-04-05"));
    EXPECT_TRUE(parcelas["408"].toObject()["vencimento"].isNull());
    // The amounts are written with two decimals, as they were computed.
    for (const char *trecho :
         {"\"total\": 8985.75", "\"jam_saldo\": 0.00", "\"deposito\": 4193.66, \"jam\": 20.96, \"multa\": 4256.57",
          "\"multa\": 13.80", "\"base_multa\": 10484.15", "\"multa_contribuicao\": 0.00"})
        EXPECT_TRUE(todos.saida.contains(QLatin1String(trecho))) << trecho;

    const TSaidaComando um =
        rodar({QStringLiteral("calcular"), QStringLiteral("--pis"), QString::number(PisB), QStringLiteral("--empresa"),
               U::FormatarCNPJ(QString::number(ApoioVinculo::Cnpj)), QStringLiteral("--json")});
    EXPECT_EQ(um.codigo, 0);
    EXPECT_EQ(QJsonDocument::fromJson(um.saida.toUtf8()).array().size(), 1)
        << um.saida.toStdString() << um.erro.toStdString();
    // The PIS is written as text padded with zeros to 11 digits.
    EXPECT_TRUE(um.saida.contains(QStringLiteral("\"pis\": \"%1\"").arg(PisB, 11, 10, QLatin1Char('0'))));

    // "--pis" with no value ends with exit code 2.
    EXPECT_EQ(rodar({QStringLiteral("calcular"), QStringLiteral("--pis")}).codigo, 2);
    const TSaidaComando texto = rodar({QStringLiteral("calcular"), QStringLiteral("--pis"), QString::number(PisA)});
    EXPECT_EQ(texto.codigo, 0);
    // Tab-separated text in Brazilian number format: the per-portion sums 259.56, 255.00, 0.00 and
    // 8471.19, then the total 8985.75.
    EXPECT_TRUE(texto.saida.contains(QStringLiteral("\tok\t259,56\t255,00\t0,00\t8.471,19\t8.985,75\n")))
        << texto.saida.toStdString();

    // Nothing was stored, not even the missing index of the failed bond.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE DT_DEVIDA_RESCISAO IS NOT NULL OR "
                                    "VR_DEPOSITO_MULTA_RESCISORIA IS NOT NULL")),
              0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);

    // A bond whose movement code the table does not know is listed, as failed, not left out.
    Executar(
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = 'ZZ' WHERE NU_PIS = %1").arg(PisB));
    // The unknown movement code 'ZZ' still yields two entries, the failing bond included.
    const QJsonArray comDesconhecido =
        QJsonDocument::fromJson(rodar({QStringLiteral("calcular"), QStringLiteral("--json")}).saida.toUtf8()).array();
    EXPECT_EQ(comDesconhecido.size(), 2);

    // With no open collection row the command ends with code 1 and message FE0062.
    Executar(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    const TSaidaComando fechado = rodar({QStringLiteral("calcular"), QStringLiteral("--json")});
    EXPECT_EQ(fechado.codigo, 1);
    EXPECT_TRUE(fechado.erro.contains(QStringLiteral("FE0062"))) << fechado.erro.toStdString();
}

} // namespace
