// The employment bond: the whole validation chain with its message codes, the validation flag and
// the movement state it stores, and the bond queries.
#include "ApoioCli.h"
#include "ApoioVinculo.h"

#include "unEmpresa.h"
#include "unSistema.h"

#include <functional>

using namespace ApoioVinculo;

namespace
{

// Checks the validation of an employment bond (TVinculo) by filling a worker and bond with
// Preencher, which passes validation unchanged, then changing one field and reading the code left
// in Mensagem. Some tests run the whole chain ValidarVinculo, which stops at the first failing
// check. Others call a single check such as ValidarCategoria or ValidarDataAdmissao. Bonds stored
// with GravarVinculo and SQL updates go through ValidarVinculos or GravarValidacao, and the tests
// read back the validation flag, the movement state and the inconsistency rows. The last tests
// cover key lookups and the command-line program, which runs as a separate process on the same
// database folder.
class Vinculo : public TTesteVinculo
{
};

// One table row holds a change applied to a freshly filled worker and bond, and the exact code
// ValidarVinculo must leave. The comparison is on the text, so "109" and "0109" are different
// results.
struct TCasoValidacao {
    const char *nome;
    std::function<void(TTrabalhador &, TVinculo &)> alterar;
    const char *codigo; // "" when the bond is valid
};

TEST_F(Vinculo, ValidacaoCompletaDevolveOCodigoDaPrimeiraFalha)
{
    using T = TTrabalhador;
    using V = TVinculo;
    // The dates in these rows show the filled bond's baseline. Admission is 2010-03-01: an option
    // date one day later fails with 0056 and one day earlier with 0059. Movement is 2024-06-15: an
    // advance-notice start on that day passes and one day later fails with 0399.
    const TCasoValidacao casos[] = {
        {"valido", [](T &, V &) {}, ""},
        {"pis invalido", [](T &t, V &) { t.PIS = QStringLiteral("12345678910"); }, "109"},
        {"cpf invalido", [](T &t, V &) { t.CPF = QStringLiteral("11144477736"); }, "0038"},
        {"categoria zero", [](T &, V &v) { v.Categoria = 0; }, "15"},
        {"categoria 255", [](T &, V &v) { v.Categoria = 255; }, "14"},
        {"categoria fora da tabela", [](T &, V &v) { v.Categoria = 9; }, "0336"},
        {"I4 fora do domestico", [](T &, V &v) { v.CodigoMovimentacao = QStringLiteral("i4"); }, "0406"},
        {"domestico com CNPJ", [](T &, V &v) { v.Categoria = 6; }, "0412"},
        {"nome com digito", [](T &t, V &) { t.Nome = QStringLiteral("JOSE 2"); }, "0093"},
        {"sexo zero", [](T &t, V &) { t.Sexo = 0; }, "0121"},
        {"grau em branco", [](T &t, V &) { t.GrauInstrucao.clear(); }, "0071"},
        {"cbo em branco", [](T &, V &v) { v.CBO.clear(); }, "0017"},
        {"cbo fora da tabela", [](T &, V &v) { v.CBO = QStringLiteral("999999"); }, "0337"},
        {"cbo de domestico", [](T &, V &v) { v.CBO = QStringLiteral("005121"); }, "0390"},
        {"ctps em branco", [](T &t, V &) { t.CTPS.clear(); }, "0098"},
        {"serie em branco", [](T &t, V &) { t.SerieCTPS.clear(); }, "0118"},
        {"nascimento vazio", [](T &t, V &) { t.DataNascimento = DataVazia; }, "0329"},
        {"nascimento depois da admissao", [](T &t, V &) { t.DataNascimento = Data(2010, 3, 1); }, "0044"},
        {"admissao vazia", [](T &, V &v) { v.DataAdmissao = DataVazia; }, "0039"},
        {"prazo determinado antes da lei", [](T &, V &v) {
             // Category 4 with admission on 1998-01-21 fails with 0041, while the next row, on
             // 1998-01-22, passes, so the cutoff day itself is accepted. The option date is set
             // equal to the admission so the option checks don't fail first.
             v.Categoria = 4;
             v.DataAdmissao = v.DataOpcao = Data(1998, 1, 21);
         }, "0041"},
        {"prazo determinado no dia da lei", [](T &, V &v) {
             v.Categoria = 4;
             v.DataAdmissao = v.DataOpcao = Data(1998, 1, 22);
         }, ""},
        {"aprendiz antes da lei", [](T &, V &v) {
             // Same pattern for category 7: admission and option on 2000-12-19 give 0040.
             v.Categoria = 7;
             v.DataAdmissao = v.DataOpcao = Data(2000, 12, 19);
         }, "0040"},
        {"opcao um dia depois da admissao", [](T &, V &v) { v.DataOpcao = Data(2010, 3, 2); }, "0056"},
        {"opcao antes da admissao", [](T &, V &v) { v.DataOpcao = Data(2010, 2, 28); }, "0059"},
        {"opcao vazia", [](T &, V &v) { v.DataOpcao = DataVazia; }, "0057"},
        {"opcao ilegivel", [](T &, V &v) { v.DataOpcao = DataInvalida; }, "0060"},
        {"opcao depois de 1988 com admissao anterior", [](T &, V &v) {
             // Admission on 1985-01-02 with the option on 1990-01-02 gives 0058; the option stays
             // after the admission, so 0059 does not fire first.
             v.DataAdmissao = Data(1985, 1, 2);
             v.DataOpcao = Data(1990, 1, 2);
         }, "0058"},
        {"movimentacao vazia", [](T &, V &v) { v.DataMovimentacao = DataVazia; }, "0050"},
        {"movimentacao antes da opcao", [](T &, V &v) { v.DataMovimentacao = Data(2010, 2, 1); }, "0426"},
        {"movimentacao antes de 16/02/1998", [](T &, V &v) {
             // Admission and option move back to 1990 so they stay before the movement date. The
             // movement on 1998-02-15, one day before the date in the row's name, then gives 0393.
             v.DataAdmissao = v.DataOpcao = Data(1990, 1, 1);
             v.DataMovimentacao = Data(1998, 2, 15);
         }, "0393"},
        {"codigo de movimentacao em branco", [](T &, V &v) { v.CodigoMovimentacao.clear(); }, "0027"},
        {"codigo de movimentacao fora da tabela", [](T &, V &v) { v.CodigoMovimentacao = QStringLiteral("Q9"); }, "0338"},
        {"I3 com saldo", [](T &, V &v) {
             v.CodigoMovimentacao = QStringLiteral("I3");
             // Rescisao() returns a reference, as the binding to TRescisao& further down requires,
             // so this write reaches the bond being validated.
             v.Rescisao().SaldoRescisorio = 10.0;
         }, "0483"},
        {"I3 com aviso indenizado", [](T &, V &v) {
             v.CodigoMovimentacao = QStringLiteral("I3");
             v.AvisoPrevio = 2;
         }, "0423"},
        {"aviso zero", [](T &, V &v) { v.AvisoPrevio = 0; }, "0080"},
        {"inicio do aviso indenizado", [](T &, V &v) {
             v.AvisoPrevio = 2;
             v.DataInicioAviso = Data(2024, 5, 15);
         }, "0145"},
        {"inicio do aviso depois da movimentacao", [](T &, V &v) { v.DataInicioAviso = Data(2024, 6, 16); }, "0399"},
        {"inicio do aviso no dia da movimentacao", [](T &, V &v) { v.DataInicioAviso = Data(2024, 6, 15); }, ""},
        {"horas zero", [](T &, V &v) { v.HorasSemanais = 0; }, "0111"},
        {"reposicao em branco", [](T &, V &v) { v.ReposicaoVagas.clear(); }, "0114"},
        {"reposicao X", [](T &, V &v) { v.ReposicaoVagas = QStringLiteral("X"); }, "0115"},
        {"reposicao minuscula", [](T &, V &v) { v.ReposicaoVagas = QStringLiteral("s"); }, ""},
        {"saque em branco", [](T &, V &v) { v.CodigoSaque.clear(); }, "0029"},
        {"saque fora da tabela", [](T &, V &v) { v.CodigoSaque = QStringLiteral("99"); }, "0030"},
        {"saque nao permitido com I1", [](T &, V &v) { v.CodigoSaque = QStringLiteral("04"); }, "0480"},
        {"tomador sem tipo", [](T &, V &v) { v.InscricaoTomador = Cnpj; }, "0148"},
        {"tomador tipo 3", [](T &, V &v) { v.TipoInscricaoTomador = 3; }, "0148"},
        {"tomador com CNPJ errado", [](T &, V &v) {
             // Type 1 with one added to the company's own CNPJ gives 0069. A type-2 number gives
             // 0054, and CnpjOutra with type 1 passes. A missing type or type 3 gives 0148 before
             // any number check.
             v.TipoInscricaoTomador = 1;
             v.InscricaoTomador = Cnpj + 1;
         }, "0069"},
        {"tomador com CEI errado", [](T &, V &v) {
             v.TipoInscricaoTomador = 2;
             v.InscricaoTomador = 101234567890;
         }, "0054"},
        {"tomador com CNPJ certo", [](T &, V &v) {
             v.TipoInscricaoTomador = 1;
             v.InscricaoTomador = CnpjOutra;
         }, ""},
        {"so o banco", [](T &, V &v) { v.Banco = QStringLiteral("001"); }, "0022"},
        {"banco de dois digitos", [](T &, V &v) { v.Banco = QStringLiteral("01"); }, "0032"},
        {"agencia sem banco", [](T &, V &v) { v.Agencia = QStringLiteral("1234"); }, "0031"},
        {"conta zero", [](T &, V &v) {
             // An account of all zeros is treated like a missing account: both this row and the
             // next give 0150.
             v.Banco = QStringLiteral("001");
             v.Agencia = QStringLiteral("1234");
             v.Conta = QStringLiteral("000");
         }, "0150"},
        {"banco e agencia sem conta", [](T &, V &v) {
             v.Banco = QStringLiteral("001");
             v.Agencia = QStringLiteral("1234");
         }, "0150"},
        {"dados bancarios completos", [](T &, V &v) {
             // Bank, branch and account together pass; any one of them alone fails with 0022, 0032
             // or 0031.
             v.Banco = QStringLiteral("001");
             v.Agencia = QStringLiteral("1234");
             v.Conta = QStringLiteral("123456");
         }, ""},
        {"dissidio sem data", [](T &, V &v) { v.Rescisao().ValorDissidio = 100.0; }, "0191"},
        {"pensao percentual sem valor", [](T &, V &v) { v.Rescisao().TipoPensao = QStringLiteral("P"); }, "0183"},
    };
    // Each row builds a new worker, so no change carries over into the next row.
    for (const TCasoValidacao &caso : casos) {
        TTrabalhador t;
        Preencher(t);
        // The worker's own bond is passed as the bond argument, so the lambda edits the very
        // object validated below.
        caso.alterar(t, t.Vinculo());
        const bool valido = t.Vinculo().ValidarVinculo();
        // Both results are checked: an empty code must come with true, and any code with false.
        EXPECT_EQ(t.Vinculo().Mensagem, QLatin1String(caso.codigo)) << caso.nome;
        EXPECT_EQ(valido, QLatin1String(caso.codigo).isEmpty()) << caso.nome;
    }
}

TEST_F(Vinculo, RescisaoJulgadaPelaCategoriaEAdmissaoAtuaisDoVinculo)
{
    // The rescission checks read the bond's category and admission date: a change made after one
    // validation (a save that failed, say) counts in the next one.
    using T = TTrabalhador;
    using V = TVinculo;
    // A director here is category 5 with the work card and its series cleared, as the work-card
    // test below requires for that category.
    const auto diretor = [](T &t, V &v) {
        v.Categoria = 5;
        t.CTPS.clear();
        t.SerieCTPS.clear();
    };
    // preparar sets up the first validation, which must give antes. alterar then changes the same
    // bond, and a second validation must give depois.
    struct TCaso {
        const char *nome;
        std::function<void(T &, V &)> preparar;
        const char *antes;
        std::function<void(T &, V &)> alterar;
        const char *depois;
    };
    const TCaso casos[] = {
        {"data de dissidio de quem passa a diretor",
         [](T &, V &v) {
             TRescisao &r = v.Rescisao();
             r.DataDissidio = Data(2024, 8, 1);
             r.ValorDissidio = 500.0;
             r.RemuneracaoAnterior = r.RemuneracaoRescisao = 0.0;
         },
         "", diretor, "0473"},
        {"valor de dissidio de quem passa a diretor", [](T &, V &v) { v.Rescisao().ValorDissidio = 500.0; }, "0191",
         diretor, "0474"},
        {"diretor que volta a empregado",
         [diretor](T &t, V &v) {
             // Starts as a director with a dissídio value but no date (0474). Going back to
             // category 1 with the card restored gives 0191, the code a plain employee gets for
             // the same data.
             diretor(t, v);
             v.Rescisao().ValorDissidio = 500.0;
         },
         "0474",
         [](T &t, V &v) {
             v.Categoria = 1;
             t.CTPS = QStringLiteral("1234567");
             t.SerieCTPS = QStringLiteral("12345");
         },
         "0191"},
        {"remuneracao minima de quem passa a aprendiz", [](T &, V &v) { v.Rescisao().RemuneracaoRescisao = 0.5; },
         "0448", [](T &, V &v) { v.Categoria = 7; }, "0447"},
        {"remuneracao anterior no mes da nova admissao", [](T &, V &) {}, "",
         [](T &, V &v) { v.DataAdmissao = v.DataOpcao = Data(2024, 6, 1); }, "0425"},
    };
    // The last two rows show that the rescission checks follow the current category and admission.
    // Moving admission to 2024-06-01 turns a valid bond into 0425, and a remuneration of 0.5 moves
    // from 0448 to 0447 when the category becomes 7.
    for (const TCaso &caso : casos) {
        // SCOPED_TRACE adds the case name to every failure in this iteration, covering both
        // validations.
        SCOPED_TRACE(caso.nome);
        TTrabalhador t;
        Preencher(t);
        TVinculo &v = t.Vinculo();
        caso.preparar(t, v);
        // An empty expected string means the call must return true.
        EXPECT_EQ(v.ValidarVinculo(), *caso.antes == '\0');
        EXPECT_EQ(v.Mensagem.toStdString(), caso.antes);
        // The second validation reuses the same bond without refilling it, so it sees only the
        // change made by alterar.
        caso.alterar(t, v);
        EXPECT_EQ(v.ValidarVinculo(), *caso.depois == '\0');
        EXPECT_EQ(v.Mensagem.toStdString(), caso.depois);
    }
}

TEST_F(Vinculo, RegrasDoFpasDaEmpresaEDoDiretor)
{
    // A second company is inserted with 868, the value the first row's name gives as its FPAS. The
    // other rows use the fixture's Cnpj.
    InserirEmpresa(CnpjOutra, 868);
    struct TCaso {
        const char *nome;
        qint64 cnpj;
        int categoria;
        const char *origem;
        const char *codigo;
    };
    const TCaso casos[] = {
        {"FPAS 868 com empregado", CnpjOutra, 1, "N", "0431"},
        {"diretor com saldo do banco", Cnpj, 5, "C", "0481"},
        {"diretor sem saldo", Cnpj, 5, "N", ""},
    };
    for (const TCaso &caso : casos) {
        TTrabalhador t;
        Preencher(t);
        TVinculo &v = t.Vinculo();
        // Inscricao chooses which company's rules the category check reads.
        v.Inscricao = caso.cnpj;
        v.Categoria = caso.categoria;
        v.Rescisao().OrigemSaldo = QLatin1String(caso.origem);
        // Only the category check runs, so the codes come from it alone. OrigemSaldo "C" versus
        // "N" is all that separates the two director rows.
        v.ValidarCategoria(false);
        EXPECT_EQ(v.Mensagem, QLatin1String(caso.codigo)) << caso.nome;
    }
}

TEST_F(Vinculo, NascimentoDepoisDeOutraAdmissaoGuardadaDoTrabalhador)
{
    GravarVinculo(PisA, Data(1979, 1, 2)); // the stored bond starts before the birth below
    TTrabalhador t;
    Preencher(t, PisA, Data(2010, 3, 1));
    // The stored bond of the same PIS yields 0443 when checked against this worker.
    EXPECT_FALSE(t.Vinculo().ValidarDataAdmissao(true));
    EXPECT_EQ(t.Vinculo().Mensagem, QStringLiteral("0443"));

    // The records of a file being imported count as well.
    TTrabalhador outro;
    Preencher(outro, PisB, Data(2010, 3, 1));
    // File records pair a PIS with an admission date. Only PisB's record matches this worker, and
    // its 1975 date gives the same 0443 a stored bond gives.
    const QList<TAdmissaoArquivo> arquivo = {{PisC, Data(1970, 1, 1)}, {PisB, Data(1975, 1, 1)}};
    EXPECT_FALSE(outro.Vinculo().ValidarDataAdmissao(true, &arquivo));
    EXPECT_EQ(outro.Vinculo().Mensagem, QStringLiteral("0443"));
    // With false as the first argument, the same file no longer makes the check fail.
    EXPECT_TRUE(outro.Vinculo().ValidarDataAdmissao(false, &arquivo));
}

TEST_F(Vinculo, ComplementoDeCompetenciaPosteriorAMovimentacao)
{
    GravarVinculo();
    const auto complemento = [this](int ano, int mes) {
        // The row is keyed to the default bond stored above: type 1, Cnpj, PisA, category 1,
        // admission 2010-03-01. Only the competence year and month vary.
        Executar(QStringLiteral("INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) "
                                "VALUES (1, %1, %2, 1, '2010-03-01', 1, %3, %4)")
                     .arg(Cnpj)
                     .arg(PisA)
                     .arg(ano)
                     .arg(mes));
    };
    TTrabalhador t;
    Preencher(t);
    complemento(2024, 6); // the month of the termination itself
    EXPECT_TRUE(t.Vinculo().ValidarDataMovimentacao()) << t.Vinculo().Mensagem.toStdString();
    // July 2024 is one month past the termination month, so the movement-date check fails with
    // 0441.
    complemento(2024, 7);
    EXPECT_FALSE(t.Vinculo().ValidarDataMovimentacao());
    EXPECT_EQ(t.Vinculo().Mensagem, QStringLiteral("0441"));
}

TEST_F(Vinculo, ValidarVinculosGravaOFlagETiraDoMovimentoSoQuemParticipava)
{
    GravarVinculo(PisA, Data(2010, 3, 1), 1); // valid, taking part
    GravarVinculo(PisB, Data(2010, 3, 1), 1); // inconsistent, taking part
    GravarVinculo(PisC, Data(2010, 3, 1), 2); // inconsistent, closed
    // Zero weekly hours make B and C fail with 0111, the code the in-memory "horas zero" row
    // gives.
    Executar(
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET QT_HORAS_TRBS_SMNA = 0 WHERE NU_PIS <> %1").arg(PisA));
    // A starts with flag S, so its final N shows the run also writes the flag for a bond that
    // passes.
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S' WHERE NU_PIS = %1")
                 .arg(PisA));

    TVinculo v;
    ASSERT_TRUE(v.ListarTodos());
    ASSERT_EQ(v.Quantidade(), 3);
    TRetValidaCadastro retorno;
    // A stale message is set first; the check further down shows the run overwrites it.
    retorno.Mensagem = QStringLiteral("lixo");
    v.ValidarVinculos(true, nullptr, retorno);

    struct TEsperado {
        qint64 pis;
        const char *flag;
        int estado;
    };
    // The valid A keeps state 1 with flag N. The failing B had state 1 and drops to 0. C, stored
    // with state 2, keeps that state although it also fails. Flag S goes with each failing bond.
    for (const TEsperado &e : {TEsperado{PisA, "N", 1}, TEsperado{PisB, "S", 0}, TEsperado{PisC, "S", 2}}) {
        const QString linha = QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(e.pis);
        EXPECT_EQ(Valor(QStringLiteral("IC_VALIDACAO_VINCULO"), linha), QLatin1String(e.flag)) << e.pis;
        EXPECT_EQ(Valor(QStringLiteral("IC_ESTADO_MOVIMENTO"), linha), QString::number(e.estado)) << e.pis;
    }
    EXPECT_TRUE(retorno.Gravado);
    EXPECT_EQ(retorno.Mensagem, QStringLiteral("0111")); // the last bond's
    // NU_MENSAGEM is numeric, so code 0111 is stored as 111. There is one row per failing bond, C
    // included.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE NU_MENSAGEM = 111")), 2);

    // Saving a bond clears its flag until the next validation.
    TTrabalhador t;
    ASSERT_TRUE(t.LocalizarPIS(QString::number(PisB)));
    t.Vinculo().HorasSemanais = 40;
    // Hours are set back to a valid 40 before saving, and the saved bond's flag is read straight
    // from the table.
    ASSERT_TRUE(t.Alterar(false));
    EXPECT_EQ(Valor(QStringLiteral("IC_VALIDACAO_VINCULO"),
                    QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1").arg(PisB)),
              QStringLiteral("N"));
}

TEST_F(Vinculo, ValidarVinculosSemRegistrarNaoGravaInconsistencia)
{
    GravarVinculo(PisA, Data(2010, 3, 1), 1);
    // 'X' as the vacancy-replacement value fails with 0115, as the in-memory "reposicao X" row
    // does.
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_REPOSICAO_VAGAS = 'X'"));
    TVinculo v;
    ASSERT_TRUE(v.ListarEmMovimento(true, 0, DataVazia, 0, 0, 0));
    TRetValidaCadastro retorno;
    // With false as the first argument, no inconsistency row is written and Gravado stays false.
    // The checks below still find the flag set to S and the state dropped to 0.
    v.ValidarVinculos(false, nullptr, retorno);
    EXPECT_FALSE(retorno.Gravado);
    EXPECT_EQ(retorno.Mensagem, QStringLiteral("0115"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0 AND "
                                    "IC_VALIDACAO_VINCULO = 'S'")),
              1);
}

TEST_F(Vinculo, ValidarVinculosVeOsDadosBancariosGuardados)
{
    GravarVinculo();
    // Storing only the bank gives 0022, the code of the in-memory "so o banco" row, so listed
    // bonds carry their stored bank data into validation.
    Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET NU_BANCO_CONTA = '001'"));
    TVinculo v;
    ASSERT_TRUE(v.ListarTodos());
    TRetValidaCadastro retorno;
    v.ValidarVinculos(false, nullptr, retorno);
    EXPECT_EQ(retorno.Mensagem, QStringLiteral("0022"));
}

TEST_F(Vinculo, CarteiraDeTrabalhoConformeACategoriaNaValidacaoGuardada)
{
    // Loading a stored bond empties the work card of a category without one; every category
    // but the director's must keep it, or the stored bond fails the work-card check.
    struct TCaso {
        qint64 pis;
        int categoria;
        bool carteira;
    };
    // Each category gets its own PIS and bond; only the category-5 bond is saved without a work
    // card.
    const TCaso casos[] = {
        {12000000012, 1, true}, {13000000029, 3, true},  {14000000035, 4, true},
        {15000000041, 7, true}, {16000000058, 5, false},
    };
    for (const TCaso &caso : casos) {
        TTrabalhador t;
        Preencher(t, caso.pis);
        if (!caso.carteira) {
            t.CTPS.clear();
            t.SerieCTPS.clear();
        }
        t.Vinculo().Categoria = caso.categoria;
        // Gravar must succeed for every category; on failure the worker's message is printed with
        // the category.
        ASSERT_TRUE(t.Gravar()) << caso.categoria << ' ' << t.Mensagem.toStdString();
    }
    // Flag S and state 1 are forced on every bond, so the run below must reset each flag to N and
    // keep state 1.
    Executar(
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_VALIDACAO_VINCULO = 'S', IC_ESTADO_MOVIMENTO = 1"));

    TVinculo v;
    ASSERT_TRUE(v.ListarTodos());
    ASSERT_EQ(v.Quantidade(), static_cast<int>(std::size(casos)));
    TRetValidaCadastro retorno;
    v.ValidarVinculos(true, nullptr, retorno);
    for (const TCaso &caso : casos) {
        // The test expects Valor's no-row text here, so no bond may leave an inconsistency row.
        EXPECT_EQ(
            Valor(QStringLiteral("NU_MENSAGEM"),
                  QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO WHERE CO_PIS_INCONSISTENCIA = '%1'").arg(caso.pis))
                .toStdString(),
            "<sem linha>")
            << caso.categoria;
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE NU_PIS = %1 AND NU_CATEGORIA = %2 AND "
                                        "IC_VALIDACAO_VINCULO = 'N' AND IC_ESTADO_MOVIMENTO = 1")
                             .arg(caso.pis)
                             .arg(caso.categoria)),
                  1)
            << caso.categoria;
    }
}

TEST_F(Vinculo, DataVaziaNaoEntraNasComparacoes)
{
    struct TCaso {
        const char *nome;
        std::function<void(TVinculo &)> alterar;
        std::function<bool(TVinculo &)> validar;
    };
    // Each case empties a date the check would otherwise compare against. With that comparison
    // skipped, the check must return true.
    const TCaso casos[] = {
        {"admissao vazia de avulso diante do nascimento",
         [](TVinculo &v) {
             v.Categoria = 2;
             v.DataAdmissao = DataVazia;
         },
         [](TVinculo &v) { return v.ValidarDataAdmissao(true); }},
        {"opcao de avulso sem admissao",
         [](TVinculo &v) {
             v.Categoria = 2;
             v.DataAdmissao = DataVazia;
             v.DataOpcao = Data(1990, 1, 2);
         },
         [](TVinculo &v) { return v.ValidarDataOpcao(); }},
        {"inicio do aviso sem movimentacao",
         [](TVinculo &v) {
             v.DataMovimentacao = DataVazia;
             v.DataInicioAviso = Data(2024, 6, 1);
         },
         [](TVinculo &v) { return v.ValidarDataInicioAviso(); }},
    };
    for (const TCaso &caso : casos) {
        TTrabalhador t;
        Preencher(t);
        caso.alterar(t.Vinculo());
        EXPECT_TRUE(caso.validar(t.Vinculo())) << caso.nome << ' ' << t.Vinculo().Mensagem.toStdString();
    }
}

TEST_F(Vinculo, GravarValidacaoDeTodos)
{
    GravarVinculo(PisA, Data(2010, 3, 1), 1);
    GravarVinculo(PisB, Data(2010, 3, 1), 3);
    TVinculo v;
    // The call runs on an empty TVinculo that was never listed, yet it updates both stored bonds.
    // The bond in state 1 drops to 0, and the one in state 3 keeps it.
    ASSERT_TRUE(v.GravarValidacao(true, true));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'S'")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 0")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_ESTADO_MOVIMENTO = 3")), 1);
    // With false as the second argument, both flags go back to N.
    ASSERT_TRUE(v.GravarValidacao(true, false));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE IC_VALIDACAO_VINCULO = 'N'")), 2);
}

TEST_F(Vinculo, ConsultasPelaChave)
{
    GravarVinculo(PisA, Data(2010, 3, 1), 1);
    GravarVinculo(PisB);
    GravarVinculo(PisC);
    Executar(
        QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET CO_MOVIMENTACAO = NULL WHERE NU_PIS = %1").arg(PisC));
    Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET VR_DISSIDIO = 321.5 WHERE NU_PIS = %1").arg(PisB));

    TVinculo v;
    ASSERT_TRUE(v.ListarTodos());
    EXPECT_EQ(v.Quantidade(), 2); // a bond without a known movement code is never listed
    // The key is two leading numbers, the admission date, the PIS and the inscription. A date one
    // day off, or 0 in second place, finds nothing, as the checks below show.
    ASSERT_TRUE(v.LocalizarChave(1, 1, Data(2010, 3, 1), PisB, Cnpj));
    EXPECT_EQ(v.PIS, PisB);
    EXPECT_EQ(v.DescricaoMovimentacao.isEmpty(), false);
    EXPECT_EQ(v.DescricaoAvisoPrevio(), QStringLiteral("1 - Trabalhado"));
    // The located bond also brings its worker, company and rescission data, including the 321.5
    // written straight into the rescission table.
    EXPECT_EQ(v.Trabalhador().Nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(v.Empresa().TipoInscricao, 1);
    EXPECT_DOUBLE_EQ(v.Rescisao().ValorDissidio, 321.5);
    EXPECT_FALSE(v.LocalizarChave(1, 1, Data(2010, 3, 2), PisB, Cnpj));
    EXPECT_FALSE(v.LocalizarChave(1, 0, Data(2010, 3, 1), PisB, Cnpj));

    // Only PisA, stored with state 1, comes back for these arguments. v now holds that bond, so
    // PIS reads PisA.
    EXPECT_TRUE(v.ListarEmMovimento(false, 1, DataVazia, 0, 0, Cnpj));
    EXPECT_EQ(v.Quantidade(), 1);
    EXPECT_EQ(v.PIS, PisA);
    // The same query for PisB returns false.
    EXPECT_FALSE(v.ListarEmMovimento(false, 0, DataVazia, 0, PisB, 0));

    // Both lookups work by key. An unknown PIS such as 99 gives an empty string or 0.0, not an
    // error.
    EXPECT_EQ(v.ConsultarMovimentacao(1, 1, Data(2010, 3, 1), PisA, Cnpj), QStringLiteral("I1"));
    EXPECT_EQ(v.ConsultarMovimentacao(1, 1, Data(2010, 3, 1), 99, Cnpj), QString());
    EXPECT_DOUBLE_EQ(v.ConsultarDissidio(1, 1, Data(2010, 3, 1), PisB, Cnpj), 321.5);
    EXPECT_DOUBLE_EQ(v.ConsultarDissidio(1, 1, Data(2010, 3, 1), 99, Cnpj), 0.0);
}

TEST_F(Vinculo, ComandosDeLinha)
{
    GravarVinculo(PisB);
    InserirEmpresa(CnpjOutra, 515);
    {
        TTrabalhador t;
        Preencher(t, PisA);
        // The apostrophe in the name must come through the listing intact.
        t.Nome = QStringLiteral("ANA D'AVILA");
        t.Vinculo().Inscricao = CnpjOutra;
        ASSERT_TRUE(t.Gravar());
    }
    Sistema::FecharBaseDados(); // the command opens the database itself
    // Builds a typeable line from a fixed 44-digit code, giving the "linha" cases a valid input.
    const QString linha = TUtilitarios::LinhaDigitavel(QStringLiteral("85800000001234501239202406150123456789012345"));
    QString linhaErrada = linha;
    // Swaps the twelfth character between '0' and '1', so the copy always differs from the valid
    // line in exactly that one digit.
    linhaErrada[11] = linha[11] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    struct TCaso {
        QStringList argumentos;
        int saida;
        QStringList contem;
        QStringList naoContem;
    };
    // Exit codes are 0 for a valid result or a listing, 1 for an invalid number or an unknown
    // company, and 2 for an unknown command. Formatted and bare numbers are both accepted.
    // "Empresas: 2" and "Vínculos: 2" match the two companies and two bonds this test leaves in
    // the database.
    const TCaso casos[] = {
        {{QStringLiteral("vinculos")},
         0,
         {QStringLiteral("10000000016\tJOSE DA SILVA\t01\t01/03/2010\t0"), QStringLiteral("12345678919\tANA D'AVILA")},
         {}},
        {{QStringLiteral("vinculos"), QStringLiteral("--empresa"), QStringLiteral("12.345.678/0001-95")},
         0,
         {QStringLiteral("ANA D'AVILA")},
         {QStringLiteral("JOSE DA SILVA")}},
        {{QStringLiteral("vinculos"), QStringLiteral("--empresa"), QStringLiteral("98765432000198")}, 1, {}, {}},
        {{QStringLiteral("validar"), QStringLiteral("pis"), QStringLiteral("123.45678.91-9")},
         0,
         {QStringLiteral("valido")},
         {}},
        {{QStringLiteral("validar"), QStringLiteral("pis"), QStringLiteral("12345678910")},
         1,
         {QStringLiteral("invalido 109")},
         {}},
        {{QStringLiteral("validar"), QStringLiteral("pis"), QStringLiteral("25000000009")},
         1,
         {QStringLiteral("invalido 0109")},
         {}},
        {{QStringLiteral("validar"), QStringLiteral("cpf"), QStringLiteral("529.982.247-25")},
         0,
         {QStringLiteral("valido")},
         {}},
        {{QStringLiteral("validar"), QStringLiteral("cpf"), QStringLiteral("52998224726")},
         1,
         {QStringLiteral("invalido 0038")},
         {}},
        {{QStringLiteral("validar"), QStringLiteral("linha"), linha}, 0, {QStringLiteral("valido")}, {}},
        {{QStringLiteral("validar"), QStringLiteral("linha"), linhaErrada}, 1, {QStringLiteral("invalido 0242")}, {}},
        {{QStringLiteral("empresas")}, 0, {QStringLiteral("11222333000181\t"), QStringLiteral("12345678000195\t")}, {}},
        {{QStringLiteral("validar"), QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81")},
         0,
         {QStringLiteral("valido")},
         {QStringLiteral("invalido")}},
        {{QStringLiteral("validar"), QStringLiteral("cnpj"), QStringLiteral("11222333000182")},
         1,
         {QStringLiteral("invalido")},
         {}},
        {{QStringLiteral("validar"), QStringLiteral("cei"), QStringLiteral("111111111118")},
         0,
         {QStringLiteral("valido")},
         {}},
        {{QStringLiteral("validar"), QStringLiteral("cei"), QStringLiteral("111111111111")},
         1,
         {QStringLiteral("invalido")},
         {}},
        {{QStringLiteral("info")},
         0,
         {QStringLiteral("Base de dados: ") + Pasta() + QStringLiteral("/BD/TORV.FDB"), QStringLiteral("Empresas: 2"),
          QStringLiteral("Vínculos: 2"), QStringLiteral("Versão: ")},
         {}},
        {{QStringLiteral("comando-que-nao-existe")}, 2, {}, {}},
        {{QStringLiteral("help")},
         0,
         {QStringLiteral("arvore"), QStringLiteral("participacao marcar"), QStringLiteral("vinculos")},
         {}},
        {{QStringLiteral("--help")}, 0, {QStringLiteral("participacao desmarcar")}, {}},
    };
    for (const TCaso &caso : casos) {
        // Each case starts the program as a separate process on the test folder. ASSERT stops the
        // test if the process did not finish.
        const TSaidaTorvcli execucao = RodarTorvcli(Pasta(), caso.argumentos);
        ASSERT_TRUE(execucao.terminou);
        const QString &saida = execucao.saida;
        const QString nome = caso.argumentos.join(QLatin1Char(' '));
        // A wrong exit code prints the arguments and the program's standard error.
        EXPECT_EQ(execucao.codigo, caso.saida) << nome.toStdString() << '\n' << execucao.erro.toStdString();
        for (const QString &texto : caso.contem)
            EXPECT_TRUE(saida.contains(texto)) << nome.toStdString() << '\n' << saida.toStdString();
        for (const QString &texto : caso.naoContem)
            EXPECT_FALSE(saida.contains(texto)) << nome.toStdString() << '\n' << saida.toStdString();
    }
}

} // namespace
