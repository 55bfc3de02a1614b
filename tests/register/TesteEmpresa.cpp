// Employers and their address: the field rules, the reference cross-checks, the shared row with the
// responsible party, listings and the delete cascade, against the delivered database.
#include "ApoioCadastro.h"

#include "unEmpresa.h"
#include "unExcecoes.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTrabalhador.h"
#include "unTransacao.h"
#include "unVinculo.h"

using namespace ApoioCadastro;

namespace
{

// ------------------------------------------------------------------------------ field rules

TEST(EmpresaRegras, TextoDoEnderecoNasTresColunasComSeusCodigos)
{
    // RUA 111 passes while RUAAA fails, so a run of one repeated letter is refused where digits
    // are not. Trailing blanks and lower case pass; a leading blank, two or more inner blanks,
    // accented letters and punctuation fail.
    const std::initializer_list<TCasoTexto> casos = {
        {"RUA DAS FLORES 100", true},
        {"rua das flores", true},
        {"RUA 111", true},
        {"RUA A   ", true},
        {"", false},
        {" RUA", false},
        {"RUA  A", false},
        {"RUAAA", false},
        {"RUA   A", false},
        {"AVENIDA SÃO JOÃO", false},
        {"RUA N. 5", false},
        {"RUA D'ÁGUA", false},
    };
    // The same table feeds all three address fields, each reporting failure under its own code.
    ConferirTextos(casos, &TEndereco::Logradouro, &TEndereco::ValidarLogradouro, "96");
    ConferirTextos(casos, &TEndereco::Bairro, &TEndereco::ValidarBairro, "95");
    ConferirTextos(casos, &TEndereco::Localidade, &TEndereco::ValidarLocalidade, "94");
}

TEST(EmpresaRegras, CEP)
{
    // Only eight bare digits are read, so seven digits, a letter or a hyphen fail. Among
    // eight-digit values, 70000000, 20000000, 11111111 and 00999123 are still refused while
    // 01000000 passes, so the digit count alone does not decide.
    ConferirTextos({{"01310100", true},
                    {"70000001", true},
                    {"99999998", true},
                    {"70000000", false},
                    {"20000000", false},
                    {"11111111", false},
                    {"00999123", false},
                    {"01000000", true},
                    {"0131010", false},
                    {"0131010A", false},
                    {"", false},
                    {"01310-100", false}},
                   &TEndereco::CEP, &TEndereco::ValidarCEP, "101");
}

TEST(EmpresaRegras, DDDReescritoComQuatroDigitos)
{
    struct TCaso {
        const char *ddd, *gravado;
        bool valido;
    };
    // The DDD is rewritten to four zero-padded digits whether or not it passes. 10 becomes 0010
    // and fails, 011 becomes 0011 and passes, and anything not numeric, empty included, becomes
    // 0000.
    const TCaso casos[] = {{"61", "0061", true}, {"011", "0011", true},  {"10", "0010", false},
                           {"", "0000", false},  {"100", "0100", false}, {"A1", "0000", false}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.ddd);
        TEstabelecimento e;
        e.DDD = QString::fromLatin1(caso.ddd);
        EXPECT_EQ(e.ValidarDDD(), caso.valido);
        EXPECT_EQ(e.DDD, QString::fromLatin1(caso.gravado));
        // A passing check leaves Mensagem empty; every failure reports 0024.
        EXPECT_EQ(e.Mensagem, caso.valido ? QString() : QStringLiteral("0024"));
    }
}

TEST(EmpresaRegras, Telefone)
{
    // Seven or eight digits pass, with blanks around them tolerated. A leading zero fails on seven
    // digits (0322123) but not on eight (01000001), and all zeros or 00100000 fail.
    ConferirTextos({{"32221234", true},
                    {"3222123", true},
                    {"  32221234 ", true},
                    {"01000001", true},
                    {"0322123", false},
                    {"322212", false},
                    {"00000000", false},
                    {"00100000", false},
                    {"", false},
                    {"3222-1234", false}},
                   &TEstabelecimento::Telefone, &TEstabelecimento::ValidarTelefone, "0128");
}

TEST(EmpresaRegras, Email)
{
    // Empty passes, so the address is optional; otherwise it needs one @ and a dot after it, no
    // blanks, nothing after the domain and ASCII only. The dotless i and long s rows fail although
    // their upper-case forms are plain ASCII, so the check cannot rely on upper-casing first.
    ConferirTextos({{"", true},
                    {"a@b.com", true},
                    {"Nome_Sobrenome-1@x.com.br", true},
                    {"a@@b.com", false},
                    {"ab.com", false},
                    {"a@bcom", false},
                    {"a b@c.com", false},
                    {"joão@x.com", false},
                    {"ıris@x.com", false}, // dotless i: upper-cases into "I"
                    {"a@caſa.com", false}, // long s: upper-cases into "S"
                    {"a@b.com;x", false}},
                   &TEstabelecimento::Email, &TEstabelecimento::ValidarEmail, "0065");
}

TEST(EmpresaRegras, RazaoSocialComESemBrancosSimples)
{
    struct TCaso {
        const char *nome;
        bool semFlag, comFlag;
    };
    // The flag makes a double inner blank fail: EMPRESA  TESTE passes without it and fails with
    // it. Three blanks, a leading blank, an apostrophe, empty text and the AAA run fail either
    // way, and a trailing blank passes both.
    const TCaso casos[] = {
        {"EMPRESA  TESTE", true, false}, {"EMPRESA TESTE LTDA", true, true}, {"AAA COMERCIO", false, false},
        {"EMPRESA 111", true, true},     {" EMPRESA", false, false},         {"", false, false},
        {"EMPRESA   X", false, false},   {"CASA D'AGUA", false, false},      {"EMPRESA TESTE ", true, true}};
    for (const TCaso &caso : casos) {
        for (const bool flag : {false, true}) {
            SCOPED_TRACE(std::string(caso.nome) + (flag ? " com" : " sem"));
            TEstabelecimento e;
            e.RazaoSocial = QString::fromLatin1(caso.nome);
            // Each name is checked twice on a new object, once per flag, so Mensagem from the
            // first run cannot reach the second.
            const bool esperado = flag ? caso.comFlag : caso.semFlag;
            EXPECT_EQ(e.ValidarRazaoSocial(flag), esperado);
            EXPECT_EQ(e.Mensagem, esperado ? QString() : QStringLiteral("0177"));
        }
    }
}

TEST(EmpresaRegras, TipoENumeroDaInscricao)
{
    struct TCaso {
        int tipo;
        qint64 numero;
        const char *codigoTipo, *codigoNumero;
    };
    // Tipo 1 takes a CNPJ and tipo 2 a CEI; 0 or 3 fail with 0129. Adding one to a valid number
    // fails with 0021 or 0018 by type. With an unknown type, the number check does not fail.
    const TCaso casos[] = {{1, CnpjA, "", ""},    {1, CnpjA + 1, "", "0021"}, {1, 0, "", "0021"},
                           {2, CeiA, "", ""},     {2, CeiA + 1, "", "0018"},  {0, CnpjA, "0129", ""},
                           {3, CnpjA, "0129", ""}};
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::to_string(caso.tipo) + " " + std::to_string(caso.numero));
        TEstabelecimento e;
        e.TipoInscricao = caso.tipo;
        e.Inscricao = QString::number(caso.numero);
        // Both checks run on the same object, and Mensagem is read after each. A failed type check
        // followed by a passing number check ends with an empty Mensagem, so each check sets
        // Mensagem afresh.
        e.ValidarTipoInscricao();
        EXPECT_EQ(e.Mensagem, QString::fromLatin1(caso.codigoTipo));
        e.ValidarInscricao();
        EXPECT_EQ(e.Mensagem, QString::fromLatin1(caso.codigoNumero));
    }
    TEstabelecimento e;
    e.TipoInscricao = 2;
    e.Inscricao = QStringLiteral("1012345678");
    // Padded with zeros to 12 digits for a CEI and 14 for a CNPJ: the same ten digits give
    // 001012345678 and 00001012345678.
    EXPECT_EQ(e.InscricaoFormatada(), QStringLiteral("001012345678"));
    e.TipoInscricao = 1;
    EXPECT_EQ(e.InscricaoFormatada(), QStringLiteral("00001012345678"));
}

// ------------------------------------------------------------------------------ reference checks

using Empresa = TTesteCadastro;

TEST_F(Empresa, UFDaTabelaDeReferencia)
{
    // An empty or blank UF gives 132, and a code absent from the reference table gives 133; one
    // holding an apostrophe is simply not found rather than breaking the lookup.
    ConferirCodigos({{"SP", ""}, {"", "132"}, {"  ", "132"}, {"XX", "133"}, {"S'", "133"}}, &TEndereco::UF,
                    &TEndereco::ValidarUF);
}

TEST_F(Empresa, SimplesCruzadoComFPASETipoDeInscricao)
{
    struct TCaso {
        const char *fpas;
        int simples, tipo;
        const char *codigo;
    };
    // Mensagem holds one code, so rows that break more than one rule pin which code wins. The row
    // with FPAS written as ' 604' passes, so a leading blank does not matter.
    const TCaso casos[] = {
        {"515", 1, 1, ""},  {"868", 2, 2, "0123"}, {"868", 1, 2, ""}, {"582", 2, 1, "0124"}, {"639", 3, 1, "0124"},
        {"582", 5, 1, ""},  {"515", 9, 1, "0213"}, {"604", 4, 2, ""}, {"604", 4, 1, "0126"}, {"515", 4, 2, "0126"},
        {" 604", 4, 2, ""}, {"868", 4, 1, "0126"}, // the last failing check is the one reported
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.fpas) + " simples " + std::to_string(caso.simples));
        TEmpresa empresa;
        empresa.FPAS = QString::fromLatin1(caso.fpas);
        empresa.Simples = caso.simples;
        empresa.TipoInscricao = caso.tipo;
        // The check must pass exactly when no code is expected.
        EXPECT_EQ(empresa.ValidarSimples(), *caso.codigo == '\0');
        EXPECT_EQ(empresa.Mensagem, QString::fromLatin1(caso.codigo));
    }
}

TEST_F(Empresa, CNAEDaTabelaDeReferencia)
{
    // Blanks around the code are tolerated. A letter O in place of a zero, an unknown code and a
    // 20-digit value all give 0140 rather than an error.
    ConferirCodigos({{"6201501", ""},
                     {" 6201501 ", ""},
                     {"", "0019"},
                     {"  ", "0019"},
                     {"62015O1", "0140"},
                     {"9999999", "0140"},
                     {"99999999999999999999", "0140"}},
                    &TEmpresa::CNAE, &TEmpresa::ValidarCNAE);
}

TEST_F(Empresa, FPASCruzadoComAsCategoriasDosVinculos)
{
    // Bonds already in the database: CeiA with category 1, CnpjB and CnpjC with category 6, the
    // domestic kind per the table below; CnpjA has none.
    InserirVinculo(2, CeiA, 12011111119, 1, QStringLiteral("2020-01-10"));
    InserirVinculo(1, CnpjB, 12011111119, 6, QStringLiteral("2020-01-10"));
    InserirVinculo(1, CnpjC, 12011111119, 6, QStringLiteral("2020-01-10"));
    struct TCaso {
        const char *fpas;
        int tipo;
        qint64 inscricao;
        const char *codigo;
    };
    // 515 on CnpjB fails with 0429 because of its domestic bond, and 868 on the CEI fails with
    // 0432 because its bond is category 1. 868 on a CNPJ gives 0226 whether or not its bonds are
    // domestic.
    const TCaso casos[] = {
        {"515", 1, CnpjA, ""},     {"", 1, CnpjA, "0070"},    {"5A5", 1, CnpjA, "0244"},
        {"999", 1, CnpjA, "0244"}, {"868", 1, CnpjA, "0226"}, {"515", 1, CnpjB, "0429"}, // has a domestic bond
        {"868", 2, CeiA, "0432"},  {"868", 1, CnpjC, "0226"}, {"99999999999", 1, CnpjA, "0244"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.fpas) + " " + std::to_string(caso.inscricao));
        TEmpresa empresa;
        empresa.FPAS = QString::fromLatin1(caso.fpas);
        empresa.TipoInscricao = caso.tipo;
        empresa.Inscricao = QString::number(caso.inscricao);
        EXPECT_EQ(empresa.ValidarFPAS(), *caso.codigo == '\0');
        EXPECT_EQ(empresa.Mensagem, QString::fromLatin1(caso.codigo));
    }
    // A domestic employer (CEI) whose bonds are all domestic passes.
    InserirVinculo(2, 209876543211, 12022222228, 6, QStringLiteral("2021-03-01"));
    // 868 on a CEI whose only bond is category 6 passes, the counterpart of the 0432 row.
    TEmpresa domestico;
    domestico.FPAS = QStringLiteral("868");
    domestico.TipoInscricao = 2;
    domestico.Inscricao = QStringLiteral("209876543211");
    EXPECT_TRUE(domestico.ValidarFPAS()) << domestico.Mensagem.toStdString();
}

// ------------------------------------------------------------------------------ writing

TEST_F(Empresa, GravadaVoltaIgualIncluindoApostrofoECEPComZeroInicial)
{
    TEmpresa nova;
    Preencher(nova, 1, CnpjA, QStringLiteral("CASA D'AGUA LTDA"));
    // The razão social holds an apostrophe, which has to reach the row unchanged through the
    // write.
    ASSERT_TRUE(nova.Gravar()) << nova.Mensagem.toStdString();

    TEmpresa lida;
    ASSERT_TRUE(lida.LocalizarEmpresa(1, CnpjA));
    ASSERT_EQ(lida.Quantidade(), 1);
    EXPECT_EQ(lida.RazaoSocial, QStringLiteral("CASA D'AGUA LTDA"));
    EXPECT_EQ(lida.Inscricao, QStringLiteral("11222333000181"));
    // The CEP starts with zero and comes back with it.
    EXPECT_EQ(lida.Endereco().CEP, QStringLiteral("01310100"));
    EXPECT_EQ(lida.Endereco().UF, QStringLiteral("SP"));
    EXPECT_EQ(lida.Endereco().Logradouro, QStringLiteral("RUA DAS FLORES 100"));
    EXPECT_EQ(lida.CNAE, QStringLiteral("6201501"));
    EXPECT_EQ(lida.FPAS, QStringLiteral("515"));
    EXPECT_EQ(lida.Simples, 1);
    EXPECT_EQ(lida.Email, QStringLiteral("rh@empresa.com.br"));
    // A newly written employer reads back in state E.
    EXPECT_EQ(lida.Estado, QStringLiteral("E"));
    // The employer write leaves the contact column NULL; in the later tests only the responsible
    // party fills it.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NO_CONTATO IS NULL")), 1);
    // A copy of the loaded record passes the window's checks again.
    EXPECT_TRUE(lida.Endereco().ValidarCEP());
    EXPECT_TRUE(lida.ValidarCNAE());
}

TEST_F(Empresa, InscricaoJaCadastradaDa0207ENaoGravaNada)
{
    GravarEmpresa(1, CnpjA, QStringLiteral("PRIMEIRA LTDA"));
    TEmpresa repetida;
    Preencher(repetida, 1, CnpjA, QStringLiteral("SEGUNDA LTDA"));
    // The second write with the same type and number fails with 0207 and leaves the first row,
    // name included, untouched.
    EXPECT_FALSE(repetida.Gravar());
    EXPECT_EQ(repetida.Mensagem, QStringLiteral("0207"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'PRIMEIRA LTDA'")), 1);
}

TEST_F(Empresa, AlterarReescreveDadosMasNaoEmailNemContato)
{
    GravarEmpresa(1, CnpjA, QStringLiteral("PRIMEIRA LTDA"));
    TEmpresa empresa;
    ASSERT_TRUE(empresa.LocalizarEmpresa(1, CnpjA));
    empresa.RazaoSocial = QStringLiteral("NOVO NOME LTDA");
    empresa.FPAS = QStringLiteral("582");
    empresa.Email = QStringLiteral("outro@x.com");
    ASSERT_TRUE(empresa.Alterar());
    // Name and FPAS (NU_INSS 582) are rewritten, while the email column keeps the value from the
    // first write although Email was changed.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NO_RAZAO_SOCIAL = 'NOVO NOME LTDA' AND NU_INSS = 582 "
                                    "AND CO_ENDERECO_VIRTUAL_CONTATO = 'rh@empresa.com.br'")),
              1);
    empresa.Endereco().UF = QStringLiteral("SPX"); // does not fit the column
    // The database refusal comes back as false with 0144 rather than as an exception.
    EXPECT_FALSE(empresa.Alterar());
    EXPECT_EQ(empresa.Mensagem, QStringLiteral("0144"));
}

// An employer deleted meanwhile changes no row: that is a failure, not a success.
TEST_F(Empresa, AlterarEmpresaQueNaoEstaMaisCadastradaFalha)
{
    GravarEmpresa(1, CnpjA, QStringLiteral("PRIMEIRA LTDA"));
    TEmpresa empresa;
    ASSERT_TRUE(empresa.LocalizarEmpresa(1, CnpjA));
    // The row is deleted after it was loaded, so Alterar below updates no row.
    Executar(QStringLiteral("DELETE FROM SFGTBG02_EMPRESA"));
    empresa.RazaoSocial = QStringLiteral("NOVO NOME LTDA");
    EXPECT_FALSE(empresa.Alterar());
    EXPECT_EQ(empresa.Mensagem, QStringLiteral("0144"));
}

// The responsible party's row takes the employer data and becomes "A"; deleting the employer
// gives it back as "R" with the employer columns emptied.
TEST_F(Empresa, ResponsavelViraAmbosEVoltaAoExcluir)
{
    TResponsavel responsavel;
    Preencher(responsavel, 1, CnpjA, QStringLiteral("CONTABIL LTDA"));
    responsavel.Contato = QStringLiteral("MARIA");
    ASSERT_TRUE(responsavel.Gravar());
    // The responsible party alone is a row in state R with no FPAS.
    ASSERT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_INSS IS NULL")), 1);

    // Writing the employer with the same key reuses that row: still one row, now in state A, with
    // FPAS, Simples and CNAE filled and the contact MARIA kept.
    GravarEmpresa(1, CnpjA, QStringLiteral("CONTABIL LTDA"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA")), 1);
    EXPECT_EQ(
        Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'A' AND NU_INSS = 515 AND NU_SIMPLES = 1 "
                              "AND NU_IBGE = 6201501 AND NO_CONTATO = 'MARIA'")),
        1);
    TEmpresa empresa;
    ASSERT_TRUE(empresa.LocalizarEmpresa(1, CnpjA));
    ASSERT_EQ(empresa.Quantidade(), 1);

    // A bond for this employer, which the deletion removes along with the employer data.
    InserirVinculo(1, CnpjA, 12011111119, 1, QStringLiteral("2020-01-10"));
    ASSERT_TRUE(empresa.Excluir());
    EXPECT_EQ(Contar(QStringLiteral(
                  "SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_SIMPLES IS NULL AND NU_IBGE IS NULL "
                  "AND NU_INSS IS NULL")),
              1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 0);
    // The search itself still succeeds with zero rows, since the R row no longer counts as an
    // employer.
    EXPECT_TRUE(empresa.LocalizarEmpresa(1, CnpjA));
    EXPECT_EQ(empresa.Quantidade(), 0); // no longer listed as an employer
}

// The register tree learns that the row is the responsible party alone again.
TEST_F(Empresa, ExcluirEmpresaQueEResponsavelAvisaAArvore)
{
    // OuvirArvore collects the tree's notices in arvore.avisos; they are cleared after setup so
    // that only the two deletions are seen.
    OuvirArvore();
    TResponsavel responsavel;
    Preencher(responsavel, 1, CnpjA, QStringLiteral("CONTABIL LTDA"));
    ASSERT_TRUE(responsavel.Gravar());
    GravarEmpresa(1, CnpjA, QStringLiteral("CONTABIL LTDA"));
    GravarEmpresa(1, CnpjB, QStringLiteral("OUTRA LTDA"));
    arvore.avisos.clear();

    TEmpresa outra;
    ASSERT_TRUE(outra.LocalizarEmpresa(1, CnpjB));
    ASSERT_TRUE(outra.Excluir());
    EXPECT_TRUE(arvore.avisos.isEmpty()); // a plain employer is not the tree's responsible party

    TEmpresa ambas;
    ASSERT_TRUE(ambas.LocalizarEmpresa(1, CnpjA));
    ASSERT_TRUE(ambas.Excluir());
    // One notice, holding type, number and the row's new state R.
    EXPECT_EQ(arvore.avisos, QStringList{QStringLiteral("1 %1 R").arg(CnpjA)});
}

TEST_F(Empresa, ResponsavelCujaAlteracaoFalhaContinuaSoResponsavel)
{
    TResponsavel responsavel;
    Preencher(responsavel, 1, CnpjA, QStringLiteral("CONTABIL LTDA"));
    responsavel.Contato = QStringLiteral("MARIA");
    ASSERT_TRUE(responsavel.Gravar());

    TEmpresa empresa;
    Preencher(empresa, 1, CnpjA, QStringLiteral("CONTABIL LTDA"));
    empresa.Endereco().UF = QStringLiteral("SPX");
    // The UF too long for its column makes the employer write fail with 0144, and the row stays
    // the responsible party's: state R, FPAS still NULL.
    EXPECT_FALSE(empresa.Gravar());
    EXPECT_EQ(empresa.Mensagem, QStringLiteral("0144"));
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_INSS IS NULL")), 1);
}

// The employer data are written, but the row cannot take its new state: it must not stay "R" with
// employer columns filled.
TEST_F(Empresa, ResponsavelQueNaoViraAmbosNaoFicaComDadosDeEmpresa)
{
    TResponsavel responsavel;
    Preencher(responsavel, 1, CnpjA, QStringLiteral("CONTABIL LTDA"));
    responsavel.Contato = QStringLiteral("MARIA");
    ASSERT_TRUE(responsavel.Gravar());
    Executar(QStringLiteral("CREATE EXCEPTION E_ESTADO_RECUSADO 'estado recusado'"));
    // Refuses only an update that sets state A; other updates of the row go through.
    Executar(QStringLiteral("CREATE TRIGGER T_ESTADO_RECUSADO FOR SFGTBG02_EMPRESA BEFORE UPDATE AS BEGIN "
                            "IF (NEW.IC_ESTADO_EMPRESA = 'A') THEN EXCEPTION E_ESTADO_RECUSADO; END"));

    TEmpresa empresa;
    Preencher(empresa, 1, CnpjA, QStringLiteral("CONTABIL LTDA"));
    // This failure surfaces as an EBancoDados exception rather than false with a code, yet no
    // transaction is left open and the row returns to R with every employer column NULL.
    EXPECT_THROW(empresa.Gravar(), EBancoDados);
    EXPECT_FALSE(Banco().InTransaction());
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_INSS IS NULL "
                                    "AND NU_IBGE IS NULL AND NU_SIMPLES IS NULL")),
              1);
}

TEST_F(Empresa, ExcluirLevaVinculosEDependentesESoOsTrabalhadoresQueFicamSemVinculo)
{
    GravarEmpresa(1, CnpjA, QStringLiteral("SAI LTDA"));
    GravarEmpresa(1, CnpjB, QStringLiteral("FICA LTDA"));
    const qint64 soNaQueSai = 12011111119;
    const qint64 nasDuas = 12022222228;
    // The first worker's only bond is with the employer being deleted; the second worker has one
    // bond with each employer.
    InserirVinculo(1, CnpjA, soNaQueSai, 1, QStringLiteral("2020-01-10"), 2);
    InserirVinculo(1, CnpjA, nasDuas, 1, QStringLiteral("2019-05-02"));
    InserirVinculo(1, CnpjB, nasDuas, 1, QStringLiteral("2021-07-01"));
    // One account, complement and register change per employer.
    const QString chaves[] = {QStringLiteral("1, %1, %2, 1, '2019-05-02'").arg(CnpjA).arg(nasDuas),
                              QStringLiteral("1, %1, %2, 1, '2021-07-01'").arg(CnpjB).arg(nasDuas)};
    // Each of the second worker's bonds gets one account, one complement and one register change,
    // keyed by type, number, PIS, category and admission date.
    for (const QString &chave : chaves) {
        Executar(QStringLiteral("INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, VR_SALDO_RESCISORIO) VALUES (%1, 10.00)")
                     .arg(chave));
        Executar(QStringLiteral(
                     "INSERT INTO SFGTBG07_COMPLEMENTO_SALDO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                     "DT_ADMISSAO_VINCULO, NU_COMPLEMENTO, AA_COMPETENCIA, MM_COMPETENCIA) VALUES (%1, 1, 2020, 1)")
                     .arg(chave));
        Executar(
            QStringLiteral(
                "INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO) VALUES (%1, 406)")
                .arg(chave));
    }

    TEmpresa empresa;
    ASSERT_TRUE(empresa.LocalizarEmpresa(1, CnpjA));
    ASSERT_TRUE(empresa.Excluir());

    const QString daQueSai = QStringLiteral(" WHERE NU_INSCRICAO = %1").arg(CnpjA);
    const QString daQueFica = QStringLiteral(" WHERE NU_INSCRICAO = %1").arg(CnpjB);
    // Every table loses the deleted employer's rows and keeps the other employer's one. The
    // rescission rows are not inserted in this test, so they come from the setup helpers.
    for (const char *tabela :
         {"SFGTBG02_EMPRESA", "SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG05_ALTERACAO_CADASTRAL",
          "SFGTBG06_INFORMACAO_RESCISAO", "SFGTBG07_COMPLEMENTO_SALDO", "SFGTBG10_CONTA_EMPREGADO_FGTS"}) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(Contar(QLatin1String(tabela) + daQueSai), 0);
        EXPECT_EQ(Contar(QLatin1String(tabela) + daQueFica), 1);
    }
    // Only the worker left with no bond is removed; the worker still bound to CnpjB stays.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(soNaQueSai)), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO WHERE NU_PIS = %1").arg(nasDuas)), 1);
}

// ------------------------------------------------------------------------------ listings

TEST_F(Empresa, ListagensFiltramEOrdenam)
{
    TResponsavel responsavel;
    Preencher(responsavel, 1, CnpjC, QStringLiteral("AAA SO RESPONSAVEL"));
    responsavel.Contato = QStringLiteral("MARIA");
    ASSERT_TRUE(responsavel.Gravar());
    GravarEmpresa(1, CnpjA, QStringLiteral("ZETA D'OESTE LTDA"));
    GravarEmpresa(2, CeiA, QStringLiteral("BETA COMERCIO"));
    InserirVinculo(1, CnpjA, 12011111119, 1, QStringLiteral("2020-01-10"));
    InserirVinculo(1, CnpjA, 12022222228, 6, QStringLiteral("2020-01-10"));

    TEmpresa empresas;
    ASSERT_TRUE(empresas.ListarEmpresas());
    ASSERT_EQ(empresas.Quantidade(), 2); // the responsible party alone is not an employer
    // Rows come ordered by name, BETA before ZETA, and a CEI is shown zero-padded to 14 digits.
    EXPECT_EQ(empresas.RazaoSocial, QStringLiteral("BETA COMERCIO"));
    EXPECT_EQ(empresas.Inscricao, QStringLiteral("00101234567899"));
    empresas.Proximo();
    EXPECT_EQ(empresas.RazaoSocial, QStringLiteral("ZETA D'OESTE LTDA"));
    // Counts the two bonds of the current employer, CnpjA.
    EXPECT_EQ(empresas.QuantidadeVinculos(), 2);
    EXPECT_EQ(empresas.ContarVinculos(1, 6, true, CnpjA), 1);
    EXPECT_EQ(empresas.ContarVinculos(1, 6, false, CnpjA), 1);

    // The unpadded number finds the padded row. An empty number and the responsible party's number
    // are not found, and false is returned.
    ASSERT_TRUE(empresas.PosicionarInscricao(QStringLiteral("101234567899")));
    EXPECT_EQ(empresas.RazaoSocial, QStringLiteral("BETA COMERCIO"));
    EXPECT_FALSE(empresas.PosicionarInscricao(QString()));
    EXPECT_FALSE(empresas.PosicionarInscricao(QString::number(CnpjC)));

    // Only CnpjA has bonds, so only it is listed; NumeroInscricao returns its number as an
    // integer.
    ASSERT_TRUE(empresas.ListarComVinculos());
    ASSERT_EQ(empresas.Quantidade(), 1);
    EXPECT_EQ(empresas.NumeroInscricao(), CnpjA);

    ASSERT_TRUE(empresas.LocalizarPorNome(QStringLiteral("D'OESTE")));
    EXPECT_EQ(empresas.Quantidade(), 1);
    // The quote in the search text is matched as text: the OR clause finds no name, and the
    // listing is left empty.
    EXPECT_FALSE(empresas.LocalizarPorNome(QStringLiteral("X' OR '1'='1")));
    EXPECT_EQ(empresas.Quantidade(), 0);
}

TEST_F(Empresa, ListarComSaldoSomaAsContasDosTrabalhadores)
{
    GravarEmpresa(1, CnpjA, QStringLiteral("ALFA LTDA"));
    GravarEmpresa(1, CnpjB, QStringLiteral("BETA LTDA"));
    // Inserts one account straight into the table; the balance is passed as text and spliced into
    // the SQL as written.
    const auto conta = [this](qint64 inscricao, qint64 pis, const char *saldo, int situacao) {
        Executar(
            QStringLiteral(
                "INSERT INTO SFGTBG10_CONTA_EMPREGADO_FGTS (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, NU_CATEGORIA, "
                "DT_ADMISSAO_VINCULO, NU_SITUACAO_CONTA_EMPREGADO, VR_SALDO_RESCISORIO) "
                "VALUES (1, %1, %2, 1, '2020-01-10', %3, %4)")
                .arg(inscricao)
                .arg(pis)
                .arg(situacao)
                .arg(QLatin1String(saldo)));
    };
    conta(CnpjA, 12011111119, "100.50", 1);
    conta(CnpjA, 12022222228, "200.25", 1);
    conta(CnpjA, 12033333336, "999.00", 3); // closed account: not counted
    conta(CnpjB, 12011111119, "7.00", 1);

    TEmpresa empresas;
    // Two employers, ordered by name. ALFA's balance is 100.50 + 200.25 = 300.75, with the 999.00
    // account in situation 3 left out.
    ASSERT_TRUE(empresas.ListarComSaldo(0, true, QStringLiteral("EMP.NO_RAZAO_SOCIAL"), 0, 0));
    ASSERT_EQ(empresas.Quantidade(), 2);
    EXPECT_EQ(empresas.RazaoSocial, QStringLiteral("ALFA LTDA"));
    EXPECT_DOUBLE_EQ(empresas.SaldoEmpresa, 300.75);

    // Filtered by one PIS: only ALFA holds an account of 12022222228, so the balance is 200.25,
    // not ALFA's whole 300.75.
    ASSERT_TRUE(empresas.ListarComSaldo(1, false, QString(), 12022222228, 0));
    ASSERT_EQ(empresas.Quantidade(), 1);
    EXPECT_DOUBLE_EQ(empresas.SaldoEmpresa, 200.25);

    // Filtered by employer number: BETA alone, with its single 7.00 account; the same worker's
    // 100.50 at ALFA is not added.
    ASSERT_TRUE(empresas.ListarComSaldo(1, false, QString(), 0, CnpjB));
    ASSERT_EQ(empresas.Quantidade(), 1);
    EXPECT_DOUBLE_EQ(empresas.SaldoEmpresa, 7.0);
}

TEST_F(Empresa, CampoSemConsultaLevantaErroDeNavegacao)
{
    TEmpresa empresa;
    // With no listing open there is no current row to search, and the record throws ENegocio
    // instead of returning false.
    EXPECT_THROW(empresa.PosicionarInscricao(QStringLiteral("1")), ENegocio);
}

// ------------------------------------------------------------------------------ the whole register

// A responsible party, two employers and three bonds, built, changed, listed and deleted through
// the record classes, with the codes they give on bad data.
TEST_F(Empresa, CadastroCompletoPelasClassesDeRegistro)
{
    TResponsavel responsavel;
    Preencher(responsavel, 1, CnpjC, QStringLiteral("ESCRITORIO CONTABIL"));
    responsavel.Contato = QStringLiteral("ANA2");
    // A digit in the contact name gives 0097.
    EXPECT_FALSE(responsavel.ValidarContato());
    EXPECT_EQ(responsavel.Mensagem, QStringLiteral("0097"));
    responsavel.Contato = QStringLiteral("ANA PAULA");
    ASSERT_TRUE(responsavel.ValidarContato());
    ASSERT_TRUE(responsavel.Gravar());

    TEmpresa alfa;
    Preencher(alfa, 1, CnpjA, QStringLiteral("ALFA INDUSTRIA"));
    alfa.FPAS = QStringLiteral("999");
    // 999 is refused with 0244; 515 then passes, and the employer is written.
    EXPECT_FALSE(alfa.ValidarFPAS());
    EXPECT_EQ(alfa.Mensagem, QStringLiteral("0244"));
    alfa.FPAS = QStringLiteral("515");
    ASSERT_TRUE(alfa.ValidarFPAS());
    ASSERT_TRUE(alfa.Gravar());
    GravarEmpresa(2, CeiA, QStringLiteral("BETA OBRAS"));
    TEmpresa repetida;
    Preencher(repetida, 2, CeiA, QStringLiteral("BETA OBRAS"));
    // A CEI employer already written is refused with 0207, as for a CNPJ.
    EXPECT_FALSE(repetida.Gravar());
    EXPECT_EQ(repetida.Mensagem, QStringLiteral("0207"));

    const struct {
        int tipo;
        qint64 inscricao, pis;
    } vinculos[] = {{1, CnpjA, 12011111119}, {1, CnpjA, 12022222228}, {2, CeiA, 12011111119}};
    // Each worker write stores the worker, the bond and its rescission row with 2500.0. PIS
    // 12011111119 gets bonds with both employers, so the result is three bonds and three
    // rescission rows.
    for (const auto &v : vinculos) {
        TTrabalhador trabalhador;
        trabalhador.PIS = QString::number(v.pis);
        trabalhador.Nome = QStringLiteral("TRABALHADOR %1").arg(v.pis);
        TVinculo &vinculo = trabalhador.Vinculo();
        vinculo.TipoInscricao = v.tipo;
        vinculo.Inscricao = v.inscricao;
        vinculo.Categoria = 1;
        vinculo.DataAdmissao = Datas::Codificar(2020, 3, 2);
        vinculo.CodigoMovimentacao = QStringLiteral("I1");
        vinculo.Rescisao().RemuneracaoRescisao = 2500.0;
        ASSERT_TRUE(trabalhador.Gravar()) << trabalhador.Mensagem.toStdString();
    }
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 3);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE VR_REMUNERACAO_RESCISAO = 2500")), 3);

    TEmpresa empresas;
    // Both employers now have bonds, ALFA first with two.
    ASSERT_TRUE(empresas.ListarComVinculos());
    ASSERT_EQ(empresas.Quantidade(), 2);
    EXPECT_EQ(empresas.RazaoSocial, QStringLiteral("ALFA INDUSTRIA"));
    EXPECT_EQ(empresas.QuantidadeVinculos(), 2);
    empresas.RazaoSocial = QStringLiteral("ALFA INDUSTRIA E COMERCIO");
    // Alterar writes the name changed on the listing's current row, which the later
    // LocalizarEmpresa reads back.
    ASSERT_TRUE(empresas.Alterar());

    TRescisao rescisao;
    // Finds the rescission of the CEI bond, which also brings the bond's movement code through
    // DadosVinculo.
    ASSERT_TRUE(rescisao.LocalizarRescisao(2, 1, Datas::Codificar(2020, 3, 2), 12011111119, CeiA));
    EXPECT_DOUBLE_EQ(rescisao.RemuneracaoRescisao, 2500.0);
    EXPECT_EQ(rescisao.DadosVinculo().CodigoMovimentacao, QStringLiteral("I1"));

    TEmpresa excluir;
    ASSERT_TRUE(excluir.LocalizarEmpresa(1, CnpjA));
    EXPECT_EQ(excluir.RazaoSocial, QStringLiteral("ALFA INDUSTRIA E COMERCIO"));
    {
        // The deletion runs inside a transaction that is confirmed before the counts below.
        TTransacao transacao(Banco());
        ASSERT_TRUE(excluir.Excluir());
        transacao.Confirmar();
    }
    // Only the CEI bond remains, and with it only its worker, whose other bond went with ALFA.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 1);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG03_EMPREGADO")), 1); // the worker of both employers stays
    ASSERT_TRUE(empresas.ListarEmpresas());
    EXPECT_EQ(empresas.Quantidade(), 1);
    TResponsavel lido;
    // The responsible party's row, under another number, is untouched by the employer deletion.
    ASSERT_TRUE(lido.CarregarResponsavel());
    EXPECT_EQ(lido.NumeroInscricao(), CnpjC);
}

} // namespace
