// Balance complements: the deposit of a competence to the cent (rate, currency steps, interest), a
// missing index or edict that refuses the deposit, the stored rows and the bond totals, and the
// recomputation of every complement in one read and one prepared update.
#include "../register/ApoioVinculo.h"

#include "unArvore.h"
#include "unBancoGravador.h"
#include "unSistema.h"
#include "unTComplementoSaldo.h"

#include <QFile>
#include <memory>
#include <optional>

using namespace ApoioVinculo;
using U = TUtilitarios;

namespace
{

// Fixture over the bond test base. Its helpers either store a complement through the record or
// read the stored results back as fixed strings. The tests can then compare deposits and totals
// exactly, without floating-point noise.
class TTesteComplemento : public TTesteVinculo
{
protected:
    void TearDown() override
    {
        // Tests that load the edict set the global DataEdital. Resetting it here keeps that date
        // from leaking into a later test, such as the one that asserts no edict is loaded.
        DataEdital = DataVazia;
        TTesteVinculo::TearDown();
    }

    void MudarIndice(int ano, int mes, double jam) const
    {
        // Only an existing index row for that competence, keyed by its first day, is changed. If
        // no row exists, the update touches nothing. Nine decimals keep indices such as
        // 0.523456789 exact in the SQL text.
        Executar(QStringLiteral("UPDATE SFGTBT17_INDICE_SIMPLIFICADO SET IN_JAM_OPCAO_MAIOR_0971 = %1 WHERE "
                                "DT_COMPETENCIA_SIMPLIFICADO = %2")
                     .arg(QString::number(jam, 'f', 9), U::SqlData(Data(ano, mes, 1))));
    }

    // A complement of a stored bond, through the record.
    static bool Complemento(const TChaveVinculo &chave, int ano, int mes, double remuneracao, int numero = 1)
    {
        TComplementoSaldo c;
        c.DefinirChave(chave);
        c.NumeroComplemento = QString::number(numero);
        c.Ano = QString::number(ano);
        // Pads the month to two digits, so 3 becomes "03", the form the stored rows and validation
        // cases use.
        c.Mes = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        c.Remuneracao = remuneracao;
        const bool ok = c.Gravar();
        // On failure the record's Mensagem code is printed, so a refused save shows its reason.
        EXPECT_TRUE(ok) << c.Mensagem.toStdString();
        return ok;
    }

    QString DepositoGuardado(const TChaveVinculo &chave, int ano, int mes) const
    {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT VR_DEPOSITO FROM SFGTBG07_COMPLEMENTO_SALDO WHERE ") + chave.Condicao() +
            QStringLiteral(" AND AA_COMPETENCIA = %1 AND MM_COMPETENCIA = %2").arg(ano).arg(mes));
        // A missing row gives "<sem linha>" rather than a number. Stored values are printed with
        // two decimals, so 120 reads "120.00".
        return r->Vazio() ? QStringLiteral("<sem linha>")
                          : QString::number(r->Campo(QStringLiteral("VR_DEPOSITO")).AsFloat(), 'f', 2);
    }

    QString Total(const TChaveVinculo &chave) const
    {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT VR_DEPOSITO_CMPLO_SALDO AS TOTAL FROM SFGTBG06_INFORMACAO_RESCISAO WHERE ") +
            chave.Condicao());
        if (r->Vazio())
            return QStringLiteral("<sem linha>");
        const TCampo total = r->Campo(QStringLiteral("TOTAL"));
        // Tells three outcomes apart: no rescission row, a row whose total column is NULL (no
        // complements counted), and an actual total.
        return total.IsNull() ? QStringLiteral("NULL") : QString::number(total.AsFloat(), 'f', 2);
    }
};

// A record of a bond that is not stored: its option date given by hand.
void Preparar(TComplementoSaldo &c, int categoria, int ano, int mes, double remuneracao)
{
    // Carregar is turned off here, as in every test in this file that fills the bond's fields on
    // the record itself instead of storing the bond.
    c.Carregar = false;
    c.Categoria = categoria;
    // Option date 03/2001 is the same bound the validation test uses, under which 02/2001 is
    // refused.
    c.Vinculo().DataOpcao = Data(2001, 3, 1);
    c.Ano = QString::number(ano);
    c.Mes = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    c.Remuneracao = remuneracao;
}

} // namespace

// Each case is computed on a record that is not stored. Worked numbers: 1000 at 8% is 80, and 80 ×
// 0.523456789 = 41.8765… is cut to 41.87, not rounded. Before 07/1994 the deposit is scaled down:
// 1e9 at 8% is 80,000,000, and divided by 2750 that is 29,090.909…, cut to 29,090.90. From 01/1989
// back it is also divided by 1000 once (29.09), from 12/1988 twice (0.02), and up to 02/1986 three
// times (0.00).
TEST_F(TTesteComplemento, DepositoAoCentavo)
{
    struct TCaso {
        const char *nome;
        int categoria, ano, mes;
        double remuneracao;
        std::optional<double> indice; // the interest index of the competence, when the edict has one
        double esperado;
    };
    // Rates of the delivered table: 8 % for category 1; category 7 8 % until 11/2000, 2 % after.
    const std::vector<TCaso> casos = {
        {"8% sem juros", 1, 2005, 3, 1000.00, 0.0, 80.00},
        {"8% com juros sobre o deposito", 1, 2005, 4, 1000.00, 0.523456789, 80.00 + 41.87},
        {"corte do deposito e dos juros", 1, 2006, 1, 1234.56, 0.1, 98.76 + 9.87},
        {"ate 02/1986 tres vezes por mil", 1, 1986, 2, 1e9, 0.0, 0.00},
        {"03/1986 duas vezes por mil", 1, 1986, 3, 1e9, 0.0, 0.02},
        {"12/1988 duas vezes por mil", 1, 1988, 12, 1e9, 0.0, 0.02},
        {"01/1989 uma vez por mil", 1, 1989, 1, 1e9, 0.0, 29.09},
        {"07/1993 uma vez por mil", 1, 1993, 7, 1e9, 0.0, 29.09},
        {"08/1993 so por 2750", 1, 1993, 8, 1e9, 0.0, 29090.90},
        {"06/1994 so por 2750", 1, 1994, 6, 1e9, 0.0, 29090.90},
        {"07/1994 sem conversao", 1, 1994, 7, 1e9, 0.0, 80000000.00},
        {"juros sobre o deposito antes da conversao", 1, 1994, 5, 1000000.00, 0.001234567, 29.09 + 98.76},
        {"vencimento no mes do edital tem juros", 1, 2009, 11, 1000.00, 0.01, 80.80},
        {"vencimento depois do mes do edital sem juros", 1, 2009, 12, 1000.00, std::nullopt, 80.00},
        {"aliquota de 8% ate 11/2000", 7, 2000, 11, 1000.00, 0.0, 80.00},
        {"aliquota de 2% desde 12/2000", 7, 2000, 12, 1000.00, 0.0, 20.00},
        {"sem indice de juros", 1, 2009, 10, 1000.00, std::nullopt, -1.0},
    };
    // The index rows are inserted for all cases first. Cases with nullopt get no row, which is
    // distinct from an index of 0.0. Per these cases, 10/2009 without an index yields -1, while
    // 12/2009, after the edict month, simply earns no interest.
    EditalComplementos();
    for (const TCaso &caso : casos)
        if (caso.indice)
            IndiceComplemento(caso.ano, caso.mes, *caso.indice);
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TComplementoSaldo c;
        Preparar(c, caso.categoria, caso.ano, caso.mes, caso.remuneracao);
        // A tolerance below one cent makes the truncation matter. For example, 41.88 instead of
        // 41.87 would fail.
        EXPECT_NEAR(c.CalcularDeposito(), caso.esperado, 0.001);
    }
}

TEST_F(TTesteComplemento, SemEditalCarregadoODepositoNaoEConhecido)
{
    GravarVinculo(PisA, Data(2001, 3, 1));
    // An index exists for the competence, so the refusal below comes from the empty edict date
    // alone.
    IndiceComplemento(2005, 3, 0.5);
    ASSERT_TRUE(Datas::Vazia(DataEdital));
    TComplementoSaldo c;
    c.DefinirChave(Chave(PisA, Data(2001, 3, 1)));
    c.NumeroComplemento = QStringLiteral("1");
    c.Ano = QStringLiteral("2005");
    c.Mes = QStringLiteral("03");
    c.Remuneracao = 1000.0;
    EXPECT_EQ(c.CalcularDeposito(), -1.0);
    EXPECT_FALSE(c.Gravar());
    // Code 0372 is the same refusal that a missing index produces later, and nothing is written to
    // the complement table.
    EXPECT_EQ(c.Mensagem, QStringLiteral("0372"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")), 0);
}

TEST_F(TTesteComplemento, GravarAlterarExcluirETotais)
{
    const TChaveVinculo chave = Chave(PisA, Data(2001, 3, 1));
    GravarVinculo(PisA, Data(2001, 3, 1));
    EditalComplementos();
    IndiceComplemento(2005, 3, 0.5);
    IndiceComplemento(2005, 4, 0.0);
    // 1000 at 8% gives 80, plus 80 × 0.5 = 40 of interest, so 120. 500 with index 0 gives 40 and
    // no interest.
    ASSERT_TRUE(Complemento(chave, 2005, 3, 1000.00));
    ASSERT_TRUE(Complemento(chave, 2005, 4, 500.00));
    EXPECT_EQ(DepositoGuardado(chave, 2005, 3), QStringLiteral("120.00"));
    EXPECT_EQ(DepositoGuardado(chave, 2005, 4), QStringLiteral("40.00"));

    // With every filter at -1, the bond's total is rebuilt: 120 + 40 = 160.
    TComplementoSaldo::AtualizarTotais(-1, -1, -1, 0, DataVazia);
    EXPECT_EQ(Total(chave), QStringLiteral("160.00"));

    // A competence without its index is refused and leaves the row as it was.
    TComplementoSaldo c;
    c.DefinirChave(chave);
    // The listing is positioned on the first row, 03/2005, whose fields are loaded into the
    // record.
    ASSERT_TRUE(c.ListarPorVinculo());
    ASSERT_EQ(c.Quantidade(), 2);
    EXPECT_EQ(c.Mes, QStringLiteral("03"));
    c.Remuneracao = 2000.00;
    // Changing 03 to 2000 gives 160 + 80 of interest, so 240.
    ASSERT_TRUE(c.Alterar()) << c.Mensagem.toStdString();
    EXPECT_EQ(DepositoGuardado(chave, 2005, 3), QStringLiteral("240.00"));
    Executar(QStringLiteral("DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO"));
    TComplementoSaldo semIndice;
    semIndice.DefinirChave(chave);
    ASSERT_TRUE(semIndice.ListarPorVinculo());
    semIndice.Remuneracao = 3000.00;
    // With all indices deleted, the deposit cannot be computed. Alterar fails with 0372 before
    // writing, so the stored 240 survives.
    EXPECT_FALSE(semIndice.Alterar());
    EXPECT_EQ(semIndice.Mensagem, QStringLiteral("0372"));
    EXPECT_EQ(DepositoGuardado(chave, 2005, 3), QStringLiteral("240.00"));

    // Removing the last rows: the bulk totals leave the bond alone, the bond's own total empties.
    c.Excluir(false, true);
    EXPECT_EQ(Total(chave), QStringLiteral("40.00"));
    c.Proximo();
    // After Proximo the fields are reloaded from the 04 row. Excluir then removes that row, this
    // time without touching the total.
    c.CarregarCampos();
    c.Excluir(false, false);
    EXPECT_FALSE(c.ExisteComplemento());
    TComplementoSaldo::AtualizarTotais(1, Cnpj, -1, 0, DataVazia);
    EXPECT_EQ(Total(chave), QStringLiteral("40.00"));
    c.AtualizarTotal();
    EXPECT_EQ(Total(chave), QStringLiteral("NULL"));
}

// Bonds A and B have complements of 80 and 40 (1000 and 500 at 8%, index 0). Filtering by worker,
// category and admission date updates only B. Filtering by another company leaves A unset, and
// filtering by A's company fills it.
TEST_F(TTesteComplemento, TotaisDeUmaEmpresaOuDeUmVinculo)
{
    const TChaveVinculo a = Chave(PisA, Data(2001, 3, 1));
    const TChaveVinculo b = Chave(PisB, Data(2001, 3, 1));
    GravarVinculo(PisA, Data(2001, 3, 1));
    GravarVinculo(PisB, Data(2001, 3, 1));
    EditalComplementos();
    IndiceComplemento(2005, 3, 0.0);
    ASSERT_TRUE(Complemento(a, 2005, 3, 1000.00));
    ASSERT_TRUE(Complemento(b, 2005, 3, 500.00));
    TComplementoSaldo::AtualizarTotais(-1, -1, PisB, 1, Data(2001, 3, 1));
    EXPECT_EQ(Total(a), QStringLiteral("NULL"));
    EXPECT_EQ(Total(b), QStringLiteral("40.00"));
    TComplementoSaldo::AtualizarTotais(1, CnpjOutra, -1, 0, DataVazia);
    EXPECT_EQ(Total(a), QStringLiteral("NULL"));
    TComplementoSaldo::AtualizarTotais(1, Cnpj, -1, 0, DataVazia);
    EXPECT_EQ(Total(a), QStringLiteral("80.00"));
}

TEST_F(TTesteComplemento, RecalcularTodosEmUmaLeituraEUmaAlteracao)
{
    const TDateTime admissao = Data(2001, 3, 1);
    const TChaveVinculo fora = Chave(PisA, admissao);
    const TChaveVinculo participando = Chave(PisB, admissao);
    const TChaveVinculo fechado = Chave(PisC, admissao);
    // The third argument is the movement state. Bonds in states 0 and 1 are recomputed below, and
    // the bond in state 2 keeps its old deposits.
    GravarVinculo(PisA, admissao, 0);
    GravarVinculo(PisB, admissao, 1);
    GravarVinculo(PisC, admissao, 2);
    EditalComplementos();
    IndiceComplemento(2005, 3, 0.5);
    IndiceComplemento(2005, 4, 0.5);
    IndiceComplemento(2005, 5, 0.5);
    for (const TChaveVinculo &chave : {fora, participando, fechado})
        for (int mes : {3, 4})
            ASSERT_TRUE(Complemento(chave, 2005, mes, 1000.00));
    ASSERT_TRUE(Complemento(fora, 2005, 5, 1000.00, 2));
    EXPECT_EQ(DepositoGuardado(fora, 2005, 3), QStringLiteral("120.00"));

    // New indices: 03 and 04 change, 05 disappears (its deposit stays as it was).
    MudarIndice(2005, 3, 0.25);
    MudarIndice(2005, 4, 0.75);
    Executar(
        QStringLiteral("DELETE FROM SFGTBT17_INDICE_SIMPLIFICADO WHERE DT_COMPETENCIA_SIMPLIFICADO = '2005-05-01'"));

    TDBUtils *real = BancoDados();
    TBancoGravador gravador(*real);
    int semDeposito = 0;
    TComplementoSaldo c;
    {
        // All database access in this block goes through the recording wrapper. The unique_ptr's
        // deleter calls DefinirBancoDados with the real database when the scope ends, so later
        // reads and teardown do not use the wrapper.
        DefinirBancoDados(&gravador);
        const std::unique_ptr<TDBUtils, void (*)(TDBUtils *)> restaurar(real, DefinirBancoDados);
        TComplementoSaldo gravado;
        semDeposito = gravado.RecalcularTodos(-1, -1, -1);
        // The message is copied out because the recomputing record is destroyed with the scope.
        c.Mensagem = gravado.Mensagem;
    }
    EXPECT_EQ(semDeposito, 1);
    EXPECT_EQ(c.Mensagem, QStringLiteral("0372"));
    // Every changed row goes through a single UPDATE statement on the complement table, not one
    // statement text per row.
    EXPECT_EQ(gravador.Comandos.filter(QStringLiteral("UPDATE SFGTBG07")).size(), 1);
    // Bounds the reads for all bonds and competences, and prints the recorded queries when the
    // bound is exceeded.
    EXPECT_LE(gravador.Consultas.size(), 6) << gravador.Consultas.join(QLatin1Char('\n')).toStdString();

    for (const TChaveVinculo &chave : {fora, participando}) {
        EXPECT_EQ(DepositoGuardado(chave, 2005, 3), QStringLiteral("100.00"));
        EXPECT_EQ(DepositoGuardado(chave, 2005, 4), QStringLiteral("140.00"));
    }
    EXPECT_EQ(DepositoGuardado(fora, 2005, 5), QStringLiteral("120.00"));
    EXPECT_EQ(DepositoGuardado(fechado, 2005, 3), QStringLiteral("120.00"));
    EXPECT_EQ(DepositoGuardado(fechado, 2005, 4), QStringLiteral("120.00"));
}

TEST_F(TTesteComplemento, RecalcularUmaEmpresaOuUmTrabalhador)
{
    const TDateTime admissao = Data(2001, 3, 1);
    // The second company has no bonds, so recomputing by it must change nothing and return 0.
    InserirEmpresa(CnpjOutra, 515);
    GravarVinculo(PisA, admissao);
    GravarVinculo(PisB, admissao);
    EditalComplementos();
    IndiceComplemento(2005, 3, 0.5);
    ASSERT_TRUE(Complemento(Chave(PisA, admissao), 2005, 3, 1000.00));
    ASSERT_TRUE(Complemento(Chave(PisB, admissao), 2005, 3, 1000.00));
    MudarIndice(2005, 3, 0.25);

    TComplementoSaldo c;
    // Here the company comes third and the worker second, a different order from AtualizarTotais.
    EXPECT_EQ(c.RecalcularTodos(1, -1, CnpjOutra), 0);
    EXPECT_EQ(DepositoGuardado(Chave(PisA, admissao), 2005, 3), QStringLiteral("120.00"));
    // Only worker B's deposit moves to 80 + 20 = 100. A stays at 120 until the unfiltered call.
    EXPECT_EQ(c.RecalcularTodos(1, PisB, Cnpj), 0);
    EXPECT_EQ(DepositoGuardado(Chave(PisA, admissao), 2005, 3), QStringLiteral("120.00"));
    EXPECT_EQ(DepositoGuardado(Chave(PisB, admissao), 2005, 3), QStringLiteral("100.00"));
    EXPECT_EQ(c.RecalcularTodos(-1, -1, -1), 0);
    EXPECT_EQ(DepositoGuardado(Chave(PisA, admissao), 2005, 3), QStringLiteral("100.00"));
}

TEST_F(TTesteComplemento, ValidarCompetenciaERemuneracao)
{
    struct TCaso {
        const char *mes, *ano;
        bool permitirVazia;
        double remuneracao;
        const char *competencia; // the competence check's code, "" when valid
        const char *remuneracaoCodigo;
    };
    // Option 03/2001, movement 06/2024.
    const std::vector<TCaso> casos = {
        {"", "2005", false, 100.0, "", ""},       {"00", "0000", true, 0.0, "", ""},
        {"00", "0000", true, 100.0, "", "0355"},  {"00", "0000", false, 0.0, "0034", ""},
        {"13", "2005", false, 100.0, "0034", ""}, {"03", "205", false, 100.0, "0034", ""},
        {"03", "20a5", false, 100.0, "0034", ""}, {"03", "1966", false, 100.0, "0102", ""},
        {"02", "2001", false, 100.0, "0395", ""}, {"03", "2001", false, 0.0, "", "0356"},
        {"06", "2024", false, 100.0, "", ""},     {"07", "2024", false, 100.0, "0411", ""},
    };
    // Each case runs both checks on the same record. Mensagem is compared after each call, so
    // ValidarRemuneracao leaves it empty when the pay is valid, even after a failed competence.
    // Per the cases: 00/0000 passes only when allowed, and then needs zero pay (else 0355). A bad
    // month or year gives 0034, 1966 gives 0102, before the option gives 0395, zero pay gives
    // 0356, and after the movement month gives 0411.
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.mes) + "/" + caso.ano);
        TComplementoSaldo c;
        c.Carregar = false;
        c.Vinculo().DataOpcao = Data(2001, 3, 1);
        c.Vinculo().DataMovimentacao = Data(2024, 6, 15);
        c.Mes = QLatin1String(caso.mes);
        c.Ano = QLatin1String(caso.ano);
        c.Remuneracao = caso.remuneracao;
        // An empty code string in the case means the check is expected to pass.
        EXPECT_EQ(c.ValidarCompetencia(caso.permitirVazia), *caso.competencia == '\0');
        EXPECT_EQ(c.Mensagem, QLatin1String(caso.competencia));
        EXPECT_EQ(c.ValidarRemuneracao(), *caso.remuneracaoCodigo == '\0');
        EXPECT_EQ(c.Mensagem, QLatin1String(caso.remuneracaoCodigo));
    }
}

TEST_F(TTesteComplemento, ValidarPermissao)
{
    struct TCaso {
        const char *nome;
        int categoria;
        const char *movimentacao;
        TDateTime dissidio;
        bool permitido;
    };
    // Category 5, movement "i3" given in lowercase, and a set dissidio date are each refused with
    // 0277. A permitted record leaves Mensagem empty.
    const std::vector<TCaso> casos = {
        {"vinculo comum", 1, "I1", DataVazia, true},
        {"diretor nao empregado", 5, "I1", DataVazia, false},
        {"movimentacao I3", 1, "i3", DataVazia, false},
        {"com dissidio", 1, "I1", Data(2024, 8, 1), false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TComplementoSaldo c;
        c.Carregar = false;
        c.Categoria = caso.categoria;
        c.Vinculo().CodigoMovimentacao = QLatin1String(caso.movimentacao);
        c.Rescisao().DataDissidio = caso.dissidio;
        EXPECT_EQ(c.ValidarPermissao(), caso.permitido);
        EXPECT_EQ(c.Mensagem, caso.permitido ? QString() : QStringLiteral("0277"));
    }
}

// A bond taken out of the collection is in state 0, never Null: the recomputation after a new
// index package must reach its complements, as it must those of an older database that stored
// Null, which the program mends when it opens the database.
TEST_F(TTesteComplemento, VinculoForaDoRecolhimentoTemOsDepositosRecalculados)
{
    const TDateTime admissao = Data(2001, 3, 1);
    const TChaveVinculo desmarcado = Chave(PisA, admissao);
    const TChaveVinculo antigo = Chave(PisB, admissao);
    GravarVinculo(PisA, admissao, 1);
    GravarVinculo(PisB, admissao, 1);
    EditalComplementos();
    IndiceComplemento(2005, 3, 0.5);
    ASSERT_TRUE(Complemento(desmarcado, 2005, 3, 1000.00));
    ASSERT_TRUE(Complemento(antigo, 2005, 3, 1000.00));

    TArvore arvore;
    // Marking the bond as out of the collection stores 0, as checked just below.
    arvore.AtualizarEstado(1, EstadoMovimento::Fora, admissao, desmarcado.Categoria, PisA, Cnpj);
    // NULL imitates an older database, which the repair at the end mends.
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = NULL WHERE ") +
             antigo.Condicao());
    const auto estado = [&](const TChaveVinculo &chave) {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + chave.Condicao());
        const TCampo campo = r->Campo(0);
        return campo.IsNull() ? QStringLiteral("NULL") : QString::number(campo.AsInteger());
    };
    EXPECT_EQ(estado(desmarcado), QStringLiteral("0"));

    MudarIndice(2005, 3, 0.25);
    TComplementoSaldo c;
    // Both bonds, in state 0 and in NULL, are recomputed: 80 + 80 × 0.25 = 100.
    EXPECT_EQ(c.RecalcularTodos(-1, -1, -1), 0);
    EXPECT_EQ(DepositoGuardado(desmarcado, 2005, 3), QStringLiteral("100.00"));
    EXPECT_EQ(DepositoGuardado(antigo, 2005, 3), QStringLiteral("100.00"));

    // The log is removed first, so the check reads only what the repair writes. Only one bond
    // still holds NULL, hence "1 vínculo(s)".
    QFile::remove(U::CaminhoLogErro());
    Sistema::RepararEstadosMovimento(Banco());
    EXPECT_EQ(estado(antigo), QStringLiteral("0"));
    QFile log(U::CaminhoLogErro());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("1 vínculo(s)")));
}
