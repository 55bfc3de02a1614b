// The worker account balances: the checks of a balance record, the sums per bond, the insert
// that refreshes the rescission balance, and a deletion that takes only the rows that match.
#include "ApoioVinculo.h"

#include "unSaldoVinculo.h"
#include "unTContaSaldoTrabalhador.h"

#include <functional>

using namespace ApoioVinculo;

namespace
{

// Adds nothing to TTesteVinculo; it only lets these tests share that base under their own suite
// name.
class ContaSaldo : public TTesteVinculo
{
};

// One row of the check table. alterar turns the valid account from PreencherConta into the case,
// and validar runs the check under test. codigo is the Mensagem expected afterwards; an empty
// codigo means the check must return true.
struct TCasoConta {
    const char *nome;
    std::function<void(TContaSaldoTrabalhador &)> alterar;
    std::function<bool(TContaSaldoTrabalhador &)> validar;
    const char *codigo;
};

// An account with a balance that passes every check.
void PreencherConta(TContaSaldoTrabalhador &c)
{
    c.SituacaoContaEmpregado = 0;
    c.SituacaoPIS = 1;
    c.NumeroEmpregadoNolva = 777;
    // Situation 0 with a balance of 10.0 is a pair ValidarSaldo accepts; the case that sets
    // situation 1 on this same balance fails with 0379.
    c.SaldoRescisorio = 10.0;
    c.AnoMaiorCompetencia = 2024;
    c.MesMaiorCompetencia = 5;
    c.SituacaoContaEmpresa = 0;
    // With the employer account in situation 0 this credit date is required: an empty date or one
    // in 1966 gives 0369. With situation 2 the date must be empty, and a filled one gives 0346.
    c.DataCreditoJuros = Data(2024, 5, 10);
}

// An account the bank did not find: only the key filled.
void SemConta(TContaSaldoTrabalhador &c)
{
    // Situation 3 with every other field zeroed passes all six checks. The cases built on it set
    // one field back (number 5, PIS situation 1, month 1) and expect 0282, 0345 and 0286
    // respectively.
    c.SituacaoContaEmpregado = 3;
    c.SituacaoPIS = 0;
    c.NumeroEmpregadoNolva = 0;
    c.SaldoRescisorio = 0.0;
    c.AnoMaiorCompetencia = 0;
    c.MesMaiorCompetencia = 0;
}

TEST_F(ContaSaldo, ChecagensDoRegistroDeSaldo)
{
    using C = TContaSaldoTrabalhador;
    // Joins the six checks with &&, so evaluation stops at the first failure and Mensagem would
    // show only that one code; it is used only for cases expected to pass with an empty Mensagem.
    const auto todas = [](C &c) {
        return c.ValidarSituacaoConta() && c.ValidarNumeroEmpregado() && c.ValidarSaldo() && c.ValidarSituacaoPIS() &&
               c.ValidarMaiorCompetencia() && c.ValidarContaEmpresa();
    };
    const TCasoConta casos[] = {
        {"conta com saldo", [](C &) {}, todas, ""},
        {"sem conta, so a chave", SemConta, todas, ""},
        {"situacao 4", [](C &c) { c.SituacaoContaEmpregado = 4; }, [](C &c) { return c.ValidarSituacaoConta(); },
         "0216"},
        {"sem conta com numero",
         [](C &c) {
             SemConta(c);
             c.NumeroEmpregadoNolva = 5;
         },
         [](C &c) { return c.ValidarNumeroEmpregado(); }, "0282"},
        {"saldo em conta sem saldo", [](C &c) { c.SituacaoContaEmpregado = 1; }, [](C &c) { return c.ValidarSaldo(); },
         "0379"},
        {"pis situacao 0 com conta", [](C &c) { c.SituacaoPIS = 0; }, [](C &c) { return c.ValidarSituacaoPIS(); },
         "0285"},
        {"pis situacao 1 sem conta",
         [](C &c) {
             SemConta(c);
             c.SituacaoPIS = 1;
         },
         [](C &c) { return c.ValidarSituacaoPIS(); }, "0345"},
        {"mes 13", [](C &c) { c.MesMaiorCompetencia = 13; }, [](C &c) { return c.ValidarMaiorCompetencia(); }, "0034"},
        {"ano 1966 sobrepoe o mes",
         [](C &c) {
             // Month and year are both wrong here, and Mensagem ends as 0102 rather than the
             // month's 0034, so ValidarMaiorCompetencia reports the year's code when both fail.
             c.MesMaiorCompetencia = 13;
             c.AnoMaiorCompetencia = 1966;
         },
         [](C &c) { return c.ValidarMaiorCompetencia(); }, "0102"},
        {"sem conta com mes",
         [](C &c) {
             SemConta(c);
             c.MesMaiorCompetencia = 1;
         },
         [](C &c) { return c.ValidarMaiorCompetencia(); }, "0286"},
        {"conta da empresa irregular com credito", [](C &c) { c.SituacaoContaEmpresa = 2; },
         [](C &c) { return c.ValidarContaEmpresa(); }, "0346"},
        {"conta da empresa irregular sem credito",
         [](C &c) {
             // Paired with the case above: an irregular employer account passes only with no
             // credit date, the reverse of the regular account in the next case.
             c.SituacaoContaEmpresa = 2;
             c.DataCreditoJuros = DataVazia;
         },
         [](C &c) { return c.ValidarContaEmpresa(); }, ""},
        {"conta da empresa regular sem credito", [](C &c) { c.DataCreditoJuros = DataVazia; },
         [](C &c) { return c.ValidarContaEmpresa(); }, "0369"},
        {"credito em 1966", [](C &c) { c.DataCreditoJuros = Data(1966, 12, 31); },
         [](C &c) { return c.ValidarContaEmpresa(); }, "0369"},
    };
    // Each case builds and fills a new account, so one case's changes never reach the next.
    for (const TCasoConta &caso : casos) {
        TContaSaldoTrabalhador c;
        PreencherConta(c);
        caso.alterar(c);
        // The check must return true exactly when no code is expected, and Mensagem must then be
        // empty, so a passing check leaves no message on a new account.
        EXPECT_EQ(caso.validar(c), QLatin1String(caso.codigo).isEmpty()) << caso.nome;
        EXPECT_EQ(c.Mensagem, QLatin1String(caso.codigo)) << caso.nome;
    }
}

TEST_F(ContaSaldo, VinculoComVariasContasSomaSoAsSuas)
{
    GravarVinculo(PisA);
    GravarVinculo(PisA, Data(2015, 8, 3));
    const TChaveVinculo k = Chave(PisA);
    // The fourth argument ends up as SituacaoPIS: account 2, inserted with 2, reads back with
    // SituacaoPIS 2. The fifth, 3 here, puts the account in the situation the listings below leave
    // out.
    InserirConta(k, 1, 100.25, 1);
    InserirConta(k, 2, 50.50, 2);
    InserirConta(k, 3, 0.0, 1, 3);
    InserirConta(Chave(PisA, Data(2015, 8, 3)), 4, 999.0, 1); // the worker's other bond

    TContaSaldoTrabalhador c;
    c.DefinirChave(k);
    // 100.25 + 50.50 + 0.0 = 150.75: only the accounts of key k, never the 999.0 of the same
    // worker's other bond.
    EXPECT_DOUBLE_EQ(c.SomaSaldo(), 150.75);
    EXPECT_TRUE(c.ExisteSaldo());
    // Account 2 has PIS situation 2 and a balance of 50.50, which makes this true.
    EXPECT_TRUE(c.ExisteSaldoPisSituacao2());

    ASSERT_TRUE(c.ListarPorVinculo());
    EXPECT_EQ(c.Quantidade(), 2); // situation 3 left out
    ASSERT_TRUE(c.ListarPorVinculo({3}));
    EXPECT_EQ(c.Quantidade(), 1);
    EXPECT_EQ(c.NumeroEmpregadoNolva, 3);

    // Spans both bonds of PisA, four accounts, yet counts 3. The failed lookup of number 3 below
    // shows the situation-3 account is the one left out, while account 4 of the other bond is in.
    ASSERT_TRUE(c.ListarPorPis(PisA, QStringLiteral("CTAEPR.NU_EMPREGADO_NOLVA")));
    EXPECT_EQ(c.Quantidade(), 3);
    // Searches the rows of the last listing and, on a match, loads that account into c's fields,
    // hence the balance and PIS situation read next.
    EXPECT_TRUE(c.LocalizarConta(1, 1, Data(2010, 3, 1), PisA, 2, Cnpj));
    EXPECT_DOUBLE_EQ(c.SaldoRescisorio, 50.5);
    EXPECT_EQ(c.SituacaoPIS, 2);
    EXPECT_FALSE(c.LocalizarConta(1, 1, Data(2010, 3, 1), PisA, 3, Cnpj)); // not in this listing

    TContaSaldoTrabalhador vazio;
    vazio.DefinirChave(Chave(PisB));
    // PisB has no bond or account in this test: the sum is 0.0 rather than a failure, and
    // ExisteSaldo is false.
    EXPECT_DOUBLE_EQ(vazio.SomaSaldo(), 0.0);
    EXPECT_FALSE(vazio.ExisteSaldo());
}

TEST_F(ContaSaldo, GravarComAtualizacaoDefineOSaldoRescisorio)
{
    GravarVinculo();
    const TChaveVinculo k = Chave();
    const QString rescisao = QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE ") + k.Condicao();
    // Two accounts on the same bond: 120.40 with PIS situation 1, then 30.0 with PIS situation 2,
    // each with its own bank number.
    for (const auto &[numero, saldo, situacaoPis] : {std::tuple{11, 120.40, 1}, std::tuple{12, 30.0, 2}}) {
        TContaSaldoTrabalhador c;
        c.DefinirChave(k);
        PreencherConta(c);
        c.NumeroEmpregadoNolva = numero;
        c.SaldoRescisorio = saldo;
        c.SituacaoPIS = situacaoPis;
        c.DataGravacaoArquivo = Data(2024, 6, 20);
        // Gravar(true) writes the account and also refreshes the bond's rescission row, as the
        // checks on SFGTBG06 below show.
        ASSERT_TRUE(c.Gravar(true)) << c.Mensagem.toStdString();
    }
    EXPECT_EQ(Valor(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO"), rescisao), QStringLiteral("C"));
    // The value ends as 120.4, neither the 150.4 sum of both accounts nor the 30.0 of the last one
    // written, while the origin flag is set to C.
    EXPECT_EQ(Valor(QStringLiteral("VR_SALDO_RESCISORIO"), rescisao), QStringLiteral("120.4"));
    // Both rows carry the name of the bond's worker, since Carregar was left as constructed.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NO_EMPREGADO = 'JOSE DA SILVA'")), 2);

    TContaSaldoTrabalhador repetida;
    repetida.DefinirChave(k);
    PreencherConta(repetida);
    // With Carregar false, the name set on Trabalhador() just below is written as is instead of
    // the one in the database, so the new row is found by that name.
    repetida.Carregar = false;
    repetida.Trabalhador().Nome = QStringLiteral("NOME DO BANCO");
    ASSERT_TRUE(repetida.Gravar(false));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE NO_EMPREGADO = 'NOME DO BANCO'")), 1);
}

TEST_F(ContaSaldo, GravarSemOSaldoRescisorioNaoDeixaAConta)
{
    GravarVinculo();
    // The bond's rescission row refuses every change.
    Executar(QStringLiteral("CREATE EXCEPTION E_RESCISAO_RECUSADA 'recusada'"));
    // Any UPDATE on the rescission table raises E_RESCISAO_RECUSADA, which makes the refresh step
    // of Gravar(true) fail.
    Executar(QStringLiteral("CREATE TRIGGER T_RESCISAO_RECUSADA FOR SFGTBG06_INFORMACAO_RESCISAO BEFORE UPDATE AS "
                            "BEGIN EXCEPTION E_RESCISAO_RECUSADA; END"));
    TContaSaldoTrabalhador c;
    c.DefinirChave(Chave());
    PreencherConta(c);
    // The failed refresh undoes the account insert too: Gravar returns false with 0144, the
    // account table stays empty and no transaction is left open.
    EXPECT_FALSE(c.Gravar(true));
    EXPECT_EQ(c.Mensagem, QStringLiteral("0144"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")), 0);
    EXPECT_FALSE(Banco().InTransaction());

    EXPECT_TRUE(c.Gravar(false)); // the account alone does not touch the rescission row
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS")), 1);
}

TEST_F(ContaSaldo, ExcluirNaoLevaContasDeVinculoFechadoNemDeOutroNumero)
{
    // The third argument is the bond's EstadoMovimento (the listing test reads back 2 for such a
    // bond): 0, 2 and 3 here, one per worker.
    GravarVinculo(PisA, Data(2010, 3, 1), 0);
    GravarVinculo(PisB, Data(2010, 3, 1), 2);
    GravarVinculo(PisC, Data(2010, 3, 1), 3);
    const TChaveVinculo aberto = Chave(PisA);
    InserirConta(aberto, 1, 10.0);
    InserirConta(aberto, 2, 20.0);
    InserirConta(Chave(PisB), 3, 30.0);
    InserirConta(Chave(PisC), 4, 40.0);
    // Reads the bank numbers still in the account table, sorted, after each deletion.
    const auto restantes = [this] {
        QList<qint64> numeros;
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT NU_EMPREGADO_NOLVA FROM SFGTBG10_CONTA_EMPREGADO_FGTS ORDER BY NU_EMPREGADO_NOLVA"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            numeros << r->Campo(0).AsInteger();
        return numeros;
    };

    TContaSaldoTrabalhador c;
    c.DefinirChave(aberto);
    c.NumeroEmpregadoNolva = 2;
    // With the first argument false and NumeroEmpregadoNolva set, only account 2 goes; account 1
    // of the same bond stays.
    ASSERT_TRUE(c.Excluir(false, true, true)); // one bank number of the bond
    EXPECT_EQ(restantes(), (QList<qint64>{1, 3, 4}));

    // Account 1, whose bond is in state 0, goes, while 3 and 4, whose bonds are in states 2 and 3,
    // remain.
    ASSERT_TRUE(c.Excluir(true, false, true)); // the employer, closed and processed bonds spared
    EXPECT_EQ(restantes(), (QList<qint64>{3, 4}));

    // With the last argument false the bonds in states 2 and 3 are no longer spared, and the table
    // ends empty.
    ASSERT_TRUE(c.Excluir(true, false, false));
    EXPECT_EQ(restantes(), QList<qint64>());
}

TEST_F(ContaSaldo, ListarPorEstadoMovimentoEPorEmpresa)
{
    InserirEmpresa(CnpjOutra, 515);
    GravarVinculo(PisA, Data(2010, 3, 1), 1);
    GravarVinculo(PisB, Data(2010, 3, 1), 2);
    InserirConta(Chave(PisA), 1, 10.0);
    InserirConta(Chave(PisB), 2, 20.0);
    InserirConta(Chave(PisB), 3, 0.0, 0, 3);
    // Account 4 sits under another employer and has no bond row, so it is outside both the
    // employer listing and the state listings below.
    InserirConta(Chave(PisC, Data(2010, 3, 1), CnpjOutra), 4, 30.0); // without a bond

    TContaSaldoTrabalhador c;
    c.TipoInscricao = 1;
    c.Inscricao = Cnpj;
    // Counts 2 of the three accounts under Cnpj; account 4 belongs to another employer.
    ASSERT_TRUE(c.ListarPorEmpresa());
    EXPECT_EQ(c.Quantidade(), 2);
    ASSERT_TRUE(c.ListarPorEstadoMovimento({1, 2}, true));
    EXPECT_EQ(c.Quantidade(), 2);
    // Narrowed to state 2, the listing leaves one PisB account and also loads its bond and worker,
    // as the EstadoMovimento and Nome checks show.
    ASSERT_TRUE(c.ListarPorEstadoMovimento({2}, false, {2, 4}));
    EXPECT_EQ(c.Quantidade(), 1);
    EXPECT_EQ(c.PIS, PisB);
    EXPECT_EQ(c.Vinculo().EstadoMovimento, 2);
    EXPECT_EQ(c.Trabalhador().Nome, QStringLiteral("JOSE DA SILVA"));
}

// The balance typed in the worker editor against the bond's accounts: compared to the cent (sums
// of cents that a double does not hold exactly are still equal), every account counted whatever
// its PIS situation, and the chosen accounts summed alone.
TEST_F(ContaSaldo, SaldoDigitadoContraAsContasDoVinculo)
{
    GravarVinculo(PisA);
    GravarVinculo(PisB);
    const TChaveVinculo k = Chave(PisA);
    InserirConta(k, 1, 0.10, 1);
    InserirConta(k, 2, 0.20, 2);
    InserirConta(k, 3, 0.0, 0, 3);
    struct TCaso {
        TChaveVinculo chave;
        double saldo;
        bool difere;
    };
    // 0.1 + 0.2 is not the double 0.30, yet it must not differ. 0.10 differs because the 0.20 of
    // the PIS situation 2 account counts too. PisB, whose bond has no accounts, matches only 0.0.
    const TCaso casos[] = {
        {k, 0.30, false}, {k, 0.1 + 0.2, false},     {k, 0.10, true},
        {k, 0.31, true},  {Chave(PisB), 0.0, false}, {Chave(PisB), 0.01, true},
    };
    for (const TCaso &caso : casos)
        EXPECT_EQ(SaldoVinculo::DifereDasContas(caso.saldo, caso.chave), caso.difere) << caso.saldo;

    QList<TContaSaldoCarregada> contas;
    QString mensagem;
    ASSERT_TRUE(ConsultaSaldoCarregado::ListarContasVinculo(k, false, contas, mensagem));
    ASSERT_EQ(contas.size(), 2) << "the row of no account is left out";
    // EXPECT_EQ rather than EXPECT_DOUBLE_EQ: adding the doubles 0.10 and 0.20 does not give the
    // double 0.30, so Soma has to produce the cent-exact value.
    EXPECT_EQ(SaldoVinculo::Soma(contas), 0.30);
    // The mask picks accounts by position: only the second, 0.20, is summed.
    EXPECT_EQ(SaldoVinculo::Soma(contas, {false, true}), 0.20);
    EXPECT_TRUE(SaldoVinculo::EntraNoSaldo(contas.at(0)));
    // EntraNoSaldo is false for the PIS situation 2 account, yet the unmasked Soma above still
    // included it.
    EXPECT_FALSE(SaldoVinculo::EntraNoSaldo(contas.at(1)));
    // With true, the zero-balance row of situation 3 comes back, giving all 3 rows of the bond.
    ASSERT_TRUE(ConsultaSaldoCarregado::ListarContasVinculo(k, true, contas, mensagem));
    EXPECT_EQ(contas.size(), 3);
}

} // namespace
