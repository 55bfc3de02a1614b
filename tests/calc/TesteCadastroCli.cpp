// torvcli responsavel gravar, empresa gravar|excluir and trabalhador gravar driven as processes:
// the refused record names its first failing check and field and stores nothing; a valid one is
// stored and listed.
#include "../register/ApoioVinculo.h"
#include "ApoioCli.h"

#include "unSistema.h"

using namespace ApoioVinculo;

namespace
{

// Arguments for a valid employer, given as option and value pairs so that Com can find an option
// and replace the value after it. The registration number is written with dots, slash and dash,
// yet the tests query it as 12345678000195, so the stored form holds only the digits.
const QStringList EmpresaValida = {
    QStringLiteral("--tipo"),         QStringLiteral("1"),
    QStringLiteral("--inscricao"),    QStringLiteral("12.345.678/0001-95"),
    QStringLiteral("--razao-social"), QStringLiteral("PADARIA BOM PAO"),
    QStringLiteral("--logradouro"),   QStringLiteral("RUA DAS FLORES 100"),
    QStringLiteral("--bairro"),       QStringLiteral("CENTRO"),
    QStringLiteral("--cep"),          QStringLiteral("01310-100"),
    QStringLiteral("--cidade"),       QStringLiteral("SAO PAULO"),
    QStringLiteral("--uf"),           QStringLiteral("SP"),
    QStringLiteral("--ddd"),          QStringLiteral("11"),
    QStringLiteral("--telefone"),     QStringLiteral("32221234"),
    QStringLiteral("--cnae"),         QStringLiteral("6201501"),
    QStringLiteral("--fpas"),         QStringLiteral("515"),
    QStringLiteral("--simples"),      QStringLiteral("1"),
};

// Arguments for a valid responsible party. Its cep has no dash while EmpresaValida's has one, and
// both records are stored in the last test, so both ways of writing it must be accepted.
const QStringList ResponsavelValido = {
    QStringLiteral("--tipo"),         QStringLiteral("1"),
    QStringLiteral("--inscricao"),    QStringLiteral("98765432000198"),
    QStringLiteral("--razao-social"), QStringLiteral("CONTABIL SAO JOSE"),
    QStringLiteral("--contato"),      QStringLiteral("MARIA"),
    QStringLiteral("--ddd"),          QStringLiteral("11"),
    QStringLiteral("--telefone"),     QStringLiteral("32221234"),
    QStringLiteral("--email"),        QStringLiteral("maria@contabil.com.br"),
    QStringLiteral("--logradouro"),   QStringLiteral("RUA DAS FLORES 100"),
    QStringLiteral("--bairro"),       QStringLiteral("CENTRO"),
    QStringLiteral("--cep"),          QStringLiteral("01310100"),
    QStringLiteral("--cidade"),       QStringLiteral("SAO PAULO"),
    QStringLiteral("--uf"),           QStringLiteral("SP"),
};

// Builds a fresh valid worker list on each call, so cases can change a copy without touching the
// others. The PIS is a parameter with PisA as default, and the employer is always Cnpj.
QStringList TrabalhadorValido(qint64 pis = PisA)
{
    // The two remuneration values are written "3.000,00" and "3000,00", with and without a
    // thousands separator. Both are later read back as 3000.
    return {QStringLiteral("--empresa"),
            QString::number(Cnpj),
            QStringLiteral("--pis"),
            QString::number(pis),
            QStringLiteral("--categoria"),
            QStringLiteral("01"),
            QStringLiteral("--nome"),
            QStringLiteral("JOSE DA SILVA"),
            QStringLiteral("--sexo"),
            QStringLiteral("1"),
            QStringLiteral("--grau-instrucao"),
            QStringLiteral("07"),
            QStringLiteral("--cpf"),
            QStringLiteral("111.444.777-35"),
            QStringLiteral("--cbo"),
            QStringLiteral("212405"),
            QStringLiteral("--ctps"),
            QStringLiteral("1234567"),
            QStringLiteral("--serie"),
            QStringLiteral("12345"),
            QStringLiteral("--nascimento"),
            QStringLiteral("10/05/1980"),
            QStringLiteral("--admissao"),
            QStringLiteral("01/03/2010"),
            QStringLiteral("--opcao"),
            QStringLiteral("01/03/2010"),
            QStringLiteral("--data-movimentacao"),
            QStringLiteral("15/06/2024"),
            QStringLiteral("--movimentacao"),
            QStringLiteral("I1"),
            QStringLiteral("--aviso"),
            QStringLiteral("1"),
            QStringLiteral("--horas-semanais"),
            QStringLiteral("44"),
            QStringLiteral("--reposicao-vagas"),
            QStringLiteral("N"),
            QStringLiteral("--saque"),
            QStringLiteral("01"),
            QStringLiteral("--remuneracao-anterior"),
            QStringLiteral("3.000,00"),
            QStringLiteral("--remuneracao-rescisao"),
            QStringLiteral("3000,00"),
            QStringLiteral("--pensao"),
            QStringLiteral("N")};
}

// The argument list with one option's value replaced.
QStringList Com(QStringList argumentos, const QString &opcao, const QString &valor)
{
    // indexOf finds the first element equal to the option. The lists keep options at even
    // positions, so the value to replace is at i + 1.
    const qsizetype i = argumentos.indexOf(opcao);
    // If the option is absent it is appended with its value, which is how options not in the base
    // lists, such as --data-dissidio or --banco, are added. An empty valor keeps the option but
    // leaves it with no value, and that is how the "required field" cases are built.
    if (i < 0)
        argumentos << opcao << valor;
    else
        argumentos[i + 1] = valor;
    return argumentos;
}

// Fixture that runs torvcli as a separate process on the test folder. The inherited Contar and
// Valor then check what the process stored.
class CadastroCli : public TTesteVinculo
{
protected:
    void TearDown() override
    {
        // DataEdital is reset before the base TearDown, so that a test that sets it, such as the
        // complement test, does not pass its value on to the next test.
        DataEdital = DataVazia;
        TTesteVinculo::TearDown();
    }
    TSaidaTorvcli Rodar(const QStringList &argumentos) const
    {
        // The fixture's own database connection is closed while the child process runs and
        // reopened before returning. The checks after each Rodar therefore query the database
        // through a connection opened after the run.
        Sistema::FecharBaseDados();
        const TSaidaTorvcli s = RodarTorvcli(Pasta(), argumentos);
        Sistema::AbrirBaseDados();
        return s;
    }
};

// Each refused record must exit with code 1. The first stderr line must be the expected code, a
// tab and a message, the second line must be "campo: <option>", and the table named by contagem
// must have no rows.
TEST_F(CadastroCli, RecusaDizCodigoTextoECampoSemGravar)
{
    struct TCaso {
        QStringList comando;
        QStringList argumentos;
        const char *codigo;
        const char *opcao;
        // A table name with an optional WHERE clause, passed to Contar. The responsible party is
        // counted in SFGTBG02_EMPRESA under its own registration number, the same table as the
        // employer.
        QString contagem;
    };
    const QString empresa = QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = 12345678000195");
    const QString responsavel = QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = 98765432000198");
    const QString vinculo = QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO");
    const QStringList gravarEmpresa = {QStringLiteral("empresa"), QStringLiteral("gravar")};
    const QStringList gravarResponsavel = {QStringLiteral("responsavel"), QStringLiteral("gravar")};
    const QStringList gravarTrabalhador = {QStringLiteral("trabalhador"), QStringLiteral("gravar")};
    // Each case changes only one field of a valid record, so the code expected is the one that
    // field's check reports. The first case changes only the last digit of the valid registration
    // number.
    const std::vector<TCaso> casos = {
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--inscricao"), QStringLiteral("12345678000196")), "0021",
         "--inscricao", empresa},
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--cep"), QString()), "0101", "--cep", empresa},
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--cnae"), QString()), "0019", "--cnae", empresa},
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--simples"), QString()), "0125", "--simples", empresa},
        {gravarResponsavel, Com(ResponsavelValido, QStringLiteral("--contato"), QStringLiteral("M4RIA")), "0097",
         "--contato", responsavel},
        {gravarResponsavel, Com(ResponsavelValido, QStringLiteral("--email"), QStringLiteral("maria")), "0065",
         "--email", responsavel},
        {gravarTrabalhador, Com(TrabalhadorValido(), QStringLiteral("--admissao"), QString()), "0039", "--admissao",
         vinculo},
        {gravarTrabalhador, Com(TrabalhadorValido(), QStringLiteral("--nascimento"), QStringLiteral("31/02/1980")),
         "0055", "--nascimento", vinculo},
        {gravarTrabalhador, Com(TrabalhadorValido(), QStringLiteral("--pis"), QStringLiteral("12345678910")), "0109",
         "--pis", vinculo},
        {gravarTrabalhador, Com(TrabalhadorValido(), QStringLiteral("--data-dissidio"), QStringLiteral("99/99/2024")),
         "0048", "--data-dissidio", vinculo},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        // The command words come first and are followed by the option list, for example "empresa
        // gravar --tipo 1 ...".
        const TSaidaTorvcli s = Rodar(caso.comando + caso.argumentos);
        ASSERT_TRUE(s.terminou);
        EXPECT_EQ(s.codigo, 1);
        const QStringList linhas = s.erro.split(QLatin1Char('\n'));
        // ASSERT rather than EXPECT, because the two lines below index linhas[1] and would read
        // past the end if stderr had only one line.
        ASSERT_GE(linhas.size(), 2) << s.erro.toStdString();
        EXPECT_TRUE(linhas[0].startsWith(QLatin1String(caso.codigo) + QLatin1Char('\t'))) << s.erro.toStdString();
        // The code has 4 characters and the tab makes 5, so a length above 6 needs at least two
        // characters of message text after the tab.
        EXPECT_GT(linhas[0].size(), 6) << "the message text follows the code";
        EXPECT_EQ(linhas[1].trimmed(), QStringLiteral("campo: ") + QLatin1String(caso.opcao));
        // Runs after the refusal. The table is empty at the start of this test, so a count of 0
        // shows the refused record stored nothing.
        EXPECT_EQ(Contar(caso.contagem), 0);
    }
}

// An amount not written the Brazilian way, or a text wider than its column, is refused with its
// field and nothing is stored; an amount with blanks or "R$" is read as the user meant it.
TEST_F(CadastroCli, ValoresELarguraConferidosPeloCampo)
{
    struct TCaso {
        QStringList comando;
        QStringList argumentos;
        // The empty-string sentinel is tested with *codigo == 0 below.
        const char *codigo; // empty: stored
        const char *opcao;
    };
    const QStringList gravarEmpresa = {QStringLiteral("empresa"), QStringLiteral("gravar")};
    const QStringList gravarResponsavel = {QStringLiteral("responsavel"), QStringLiteral("gravar")};
    const QStringList gravarTrabalhador = {QStringLiteral("trabalhador"), QStringLiteral("gravar")};
    // Builds a string of n letters 'A' to get an exact length. For example "JOSE " + letras(66)
    // gives 71 characters, and letras(2) + ' ' + letras(38) gives 41.
    const auto letras = [](int n) { return QString(n, QLatin1Char('A')); };
    const auto trabalhador = [](const char *opcao, const QString &valor) {
        return Com(TrabalhadorValido(), QLatin1String(opcao), valor);
    };
    // The accepted case must stay last. Every refused case checks that the bond table is empty, so
    // a stored bond from an earlier case would fail the cases after it. Most width cases are one
    // character longer than the valid value: the ctps has 8 digits against the valid 7, the serie
    // 6 against 5, the telephone 9 against 8 and the agency 5 against 4.
    const std::vector<TCaso> casos = {
        {gravarTrabalhador, trabalhador("--remuneracao-anterior", QStringLiteral("3000.50")), "0011",
         "--remuneracao-anterior"},
        {gravarTrabalhador, trabalhador("--remuneracao-rescisao", QStringLiteral("1,234.56")), "0011",
         "--remuneracao-rescisao"},
        {gravarTrabalhador, trabalhador("--valor-dissidio", QStringLiteral("abc")), "0011", "--valor-dissidio"},
        {gravarTrabalhador, trabalhador("--saldo-rescisorio", QStringLiteral("12.34")), "0011", "--saldo-rescisorio"},
        {gravarTrabalhador, trabalhador("--nome", QStringLiteral("JOSE ") + letras(66)), "0093", "--nome"},
        {gravarTrabalhador, trabalhador("--ctps", QStringLiteral("12345678")), "0099", "--ctps"},
        {gravarTrabalhador, trabalhador("--serie", QStringLiteral("123456")), "0119", "--serie"},
        {gravarTrabalhador,
         Com(Com(trabalhador("--banco", QStringLiteral("001")), QStringLiteral("--agencia"), QStringLiteral("12345")),
             QStringLiteral("--conta"), QStringLiteral("123")),
         "0023", "--agencia"},
        {gravarTrabalhador,
         Com(Com(trabalhador("--banco", QStringLiteral("001")), QStringLiteral("--agencia"), QStringLiteral("1234")),
             QStringLiteral("--conta"), QStringLiteral("12345678901234")),
         "0150", "--conta"},
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--razao-social"), letras(2) + QLatin1Char(' ') + letras(38)),
         "0177", "--razao-social"},
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--logradouro"), QStringLiteral("RUA ") + letras(47)), "0096",
         "--logradouro"},
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--bairro"), QStringLiteral("JARDIM DAS FLORES AZUIS")),
         "0095", "--bairro"},
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--cidade"), QStringLiteral("SAO JOSE DOS CAMPOS XX")),
         "0094", "--cidade"},
        {gravarEmpresa, Com(EmpresaValida, QStringLiteral("--telefone"), QStringLiteral("322212345")), "0128",
         "--telefone"},
        {gravarResponsavel,
         Com(ResponsavelValido, QStringLiteral("--contato"), QStringLiteral("MARIA DA CONCEICAO SA")), "0097",
         "--contato"},
        {gravarTrabalhador, trabalhador("--remuneracao-anterior", QStringLiteral("R$ 3.000,00")), "", ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(QLatin1Char(' ')).toStdString());
        const TSaidaTorvcli s = Rodar(caso.comando + caso.argumentos);
        ASSERT_TRUE(s.terminou);
        // Only the final "R$ 3.000,00" case takes this branch. It skips the empty-table checks
        // because that case does store a bond.
        if (*caso.codigo == 0) {
            EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
            continue;
        }
        EXPECT_EQ(s.codigo, 1);
        EXPECT_TRUE(s.erro.startsWith(QLatin1String(caso.codigo) + QLatin1Char('\t'))) << s.erro.toStdString();
        EXPECT_TRUE(s.erro.contains(QStringLiteral("campo: ") + QLatin1String(caso.opcao))) << s.erro.toStdString();
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 0);
        // Both registration numbers are checked in one IN clause, because this test refuses
        // employer and responsible-party records as well as workers.
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO IN (12345678000195, 98765432000198)")), 0);
    }
    // The only bond stored in the loop comes from the "R$ 3.000,00" case. The value read back as
    // 3000 shows that the blank and the currency sign were dropped and the comma taken as the
    // decimal mark.
    EXPECT_EQ(Valor(QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO")),
              QStringLiteral("3000"));
    // Blanks as thousands separators, altering the bond just stored.
    const TSaidaTorvcli s = Rodar(gravarTrabalhador + Com(TrabalhadorValido(), QStringLiteral("--remuneracao-anterior"),
                                                          QStringLiteral("1 500,25")));
    // Same employer, PIS, category and admission as the stored bond, so this run alters that bond
    // instead of adding one. "1 500,25" must come back as 1500.25.
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO")),
              QStringLiteral("1500.25"));
}

// An alteration names the bond by its key and gives only what changes: every other stored column
// stays as it was, the bank data and the employer's balance with its origin included. The option
// date is locked as in the editor: another one is refused with its field and nothing is stored.
TEST_F(CadastroCli, AlteracaoMantemOOmitidoERecusaOutraDataDeOpcao)
{
    const QStringList gravar = {QStringLiteral("trabalhador"), QStringLiteral("gravar")};
    // Pension type P with "30,5" and the other extra options are added, so that the bank data, the
    // service taker and the rescission balance all have stored values that the alteration below
    // must keep.
    QStringList completo = Com(TrabalhadorValido(), QStringLiteral("--pensao"), QStringLiteral("P"));
    // Appending with << does not replace existing options. "--aviso 2" is added after the "--aviso
    // 1" already in TrabalhadorValido.
    completo << QStringLiteral("--valor-pensao") << QStringLiteral("30,5") << QStringLiteral("--banco")
             << QStringLiteral("001") << QStringLiteral("--agencia") << QStringLiteral("1234")
             << QStringLiteral("--conta") << QStringLiteral("123456") << QStringLiteral("--tipo-tomador")
             << QStringLiteral("1") << QStringLiteral("--inscricao-tomador") << QStringLiteral("98765432000198")
             << QStringLiteral("--aviso") << QStringLiteral("2") << QStringLiteral("--aviso-previo-indenizado")
             << QStringLiteral("1.500,00") << QStringLiteral("--saldo-rescisorio") << QStringLiteral("5.000,00");
    TSaidaTorvcli s = Rodar(gravar + completo);
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();

    // Every column of the worker's, the bond's and the rescission data's rows.
    const auto gravado = [this] {
        // Collects "COLUMN=value" for every column of the PIS row in each of the three tables.
        // Comparing two such lists then shows a change to any single column.
        QStringList colunas;
        for (const char *tabela :
             {"SFGTBG03_EMPREGADO", "SFGTBG04_VINCULO_EMPREGATICIO", "SFGTBG06_INFORMACAO_RESCISAO"}) {
            const TResultadoPtr r = Banco().OpenQuery(
                QStringLiteral("SELECT * FROM %1 WHERE NU_PIS = %2").arg(QLatin1String(tabela)).arg(PisA));
            // Each table must hold exactly one row for PisA. The !r->Vazio() condition in the loop
            // below makes a missing row give no columns, instead of reading fields that are not
            // there.
            EXPECT_EQ(r->Quantidade(), 1) << tabela;
            for (int i = 0; i < r->Colunas().size() && !r->Vazio(); ++i)
                colunas << r->Colunas()[i] + QLatin1Char('=') + r->Campo(i).AsString().trimmed();
        }
        return colunas;
    };
    const QStringList antes = gravado();
    // These two columns must hold values before the alteration. Otherwise the later comparison
    // could pass with both sides empty.
    ASSERT_TRUE(antes.contains(QStringLiteral("IC_ORIGEM_SALDO_RESCISORIO=E"))) << antes.join(' ').toStdString();
    ASSERT_TRUE(antes.contains(QStringLiteral("NU_AGENCIA_CONTA=1234"))) << antes.join(' ').toStdString();

    // Only the key options are given: employer, PIS, category and admission date. Every other
    // column must keep its stored value.
    const QStringList chave = {QStringLiteral("--empresa"),  QString::number(Cnpj),         QStringLiteral("--pis"),
                               QString::number(PisA),        QStringLiteral("--categoria"), QStringLiteral("01"),
                               QStringLiteral("--admissao"), QStringLiteral("01/03/2010")};
    s = Rodar(gravar + chave + QStringList{QStringLiteral("--remuneracao-rescisao"), QStringLiteral("3.500,00")});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    QStringList esperado = antes;
    // replaceInStrings does a substring replacement on each element. Exactly the one changed
    // column moves from 3000 to 3500, and every other column of antes is expected unchanged.
    esperado.replaceInStrings(QStringLiteral("VR_REMUNERACAO_RESCISAO=3000"),
                              QStringLiteral("VR_REMUNERACAO_RESCISAO=3500"));
    const QStringList depois = gravado();
    EXPECT_EQ(depois, esperado);

    struct TCaso {
        const char *opcao;
        bool aceita;
    };
    // The accepted case is last, because it also changes the name and so changes gravado(). The
    // refused cases before it compare against depois, which is taken before any name change.
    // "01032010" is the stored option date without slashes, and "31/02/2010" is a date that does
    // not exist.
    const std::vector<TCaso> casos = {
        {"01/04/2010", false},
        {"", false},
        {"31/02/2010", false},
        {"01032010", true},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.opcao);
        // --nome is sent with each option date. Any partial write from a refused run would
        // therefore show up as a changed name in gravado().
        s = Rodar(gravar + chave +
                  QStringList{QStringLiteral("--opcao"), QLatin1String(caso.opcao), QStringLiteral("--nome"),
                              QStringLiteral("JOSE DE SOUZA")});
        EXPECT_EQ(s.codigo, caso.aceita ? 0 : 1) << s.erro.toStdString();
        if (caso.aceita)
            continue;
        EXPECT_TRUE(s.erro.contains(QStringLiteral("campo: --opcao"))) << s.erro.toStdString();
        // Every stored column of all three rows must be unchanged after a refusal, not only the
        // option date.
        EXPECT_EQ(gravado(), depois);
    }
    // Only the accepted "01032010" case can have stored this name.
    EXPECT_EQ(Valor(QStringLiteral("NO_EMPREGADO"), QStringLiteral("SFGTBG03_EMPREGADO")),
              QStringLiteral("JOSE DE SOUZA"));
}

// The largest pension: a percentage up to 100 and an amount up to 999.999.999.999.999; above them
// the pension is refused on its field and nothing changes.
TEST_F(CadastroCli, PensaoAteOMaximo)
{
    struct TCaso {
        const char *tipo;
        const char *valor;
        const char *codigo; // empty: stored
        const char *gravado;
    };
    // The cases depend on their order. All of them use the same key, so the first run stores the
    // bond and the later runs alter it. A refused case must leave the value stored by the case
    // before it: "100,01" and "250" still read 100, and the two amounts above the largest one
    // still read 999999999999999.
    const std::vector<TCaso> casos = {
        {"P", "100,00", "", "100"},
        {"P", "100,01", "0378", "100"},
        {"P", "250", "0378", "100"},
        {"V", "999.999.999.999.999,00", "", "999999999999999"},
        {"V", "999.999.999.999.999,99", "0011", "999999999999999"},
        {"V", "1.000.000.000.000.000,00", "0011", "999999999999999"},
        {"V", "1.000,00", "", "1000"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(std::string(caso.tipo) + " " + caso.valor);
        // Com sets --pensao to the case's type. --valor-pensao is not in TrabalhadorValido, so it
        // is appended.
        const TSaidaTorvcli s = Rodar(QStringList{QStringLiteral("trabalhador"), QStringLiteral("gravar")} +
                                      Com(TrabalhadorValido(), QStringLiteral("--pensao"), QLatin1String(caso.tipo)) +
                                      QStringList{QStringLiteral("--valor-pensao"), QLatin1String(caso.valor)});
        ASSERT_TRUE(s.terminou);
        if (*caso.codigo == 0) {
            EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
        } else {
            EXPECT_EQ(s.codigo, 1);
            EXPECT_TRUE(s.erro.startsWith(QLatin1String(caso.codigo) + QLatin1Char('\t'))) << s.erro.toStdString();
            EXPECT_TRUE(s.erro.contains(QStringLiteral("campo: --valor-pensao"))) << s.erro.toStdString();
        }
        // Checked after accepted and refused runs alike, since a refusal must leave the previous
        // value in place.
        EXPECT_EQ(Valor(QStringLiteral("VR_PENSAO_ALMNA"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO")),
                  QLatin1String(caso.gravado));
    }
}

TEST_F(CadastroCli, GravaResponsavelEmpresaETrabalhadorEListaAEmpresa)
{
    // The responsible party goes to SFGTBG02_EMPRESA with IC_ESTADO_EMPRESA 'R', and the count
    // below checks both the state and the contact name.
    TSaidaTorvcli s = Rodar(QStringList{QStringLiteral("responsavel"), QStringLiteral("gravar")} + ResponsavelValido);
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE IC_ESTADO_EMPRESA = 'R' AND NU_INSCRICAO = "
                                    "98765432000198 AND NO_CONTATO = 'MARIA'")),
              1);

    s = Rodar(QStringList{QStringLiteral("empresa"), QStringLiteral("gravar")} + EmpresaValida);
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    // The listing is tab-separated: registration number, company name and a third column, which
    // reads 0 here because no worker has been stored yet.
    s = Rodar({QStringLiteral("empresas")});
    EXPECT_TRUE(s.saida.contains(QStringLiteral("12345678000195\tPADARIA BOM PAO\t0"))) << s.saida.toStdString();

    // Given again, the stored employer is altered.
    s = Rodar(QStringList{QStringLiteral("empresa"), QStringLiteral("gravar")} +
              Com(EmpresaValida, QStringLiteral("--razao-social"), QStringLiteral("PADARIA NOVA")));
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(Valor(QStringLiteral("NO_RAZAO_SOCIAL"), QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = "
                                                                      "12345678000195")),
              QStringLiteral("PADARIA NOVA"));

    s = Rodar(QStringList{QStringLiteral("trabalhador"), QStringLiteral("gravar")} + TrabalhadorValido());
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    // Chave().Condicao() gives the WHERE condition for the bond of TrabalhadorValido(). Exactly
    // one bond row and its rescission row must exist.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE %1").arg(Chave().Condicao())), 1);
    EXPECT_EQ(Valor(QStringLiteral("VR_REMUNERACAO_ANTERIOR_RSCSO"),
                    QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO WHERE %1").arg(Chave().Condicao())),
              QStringLiteral("3000"));

    // Deleting the employer also removes its bond. The bond table is empty afterwards, not only
    // the employer row.
    s = Rodar({QStringLiteral("empresa"), QStringLiteral("excluir"), QStringLiteral("--tipo"), QStringLiteral("1"),
               QStringLiteral("--inscricao"), QString::number(Cnpj)});
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 0);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO = %1").arg(Cnpj)), 0);
}

TEST_F(CadastroCli, ComplementoGravadoRecusadoEExcluido)
{
    // Before anything is stored, a bond must exist and the complement state must be prepared.
    // Still, the first gravar below is refused with 0062 until a collection row is inserted.
    GravarVinculo(PisA);
    EditalComplementos();
    // The category is "1" here, against "01" in TrabalhadorValido, and both must name the same
    // stored bond. The same key list serves for both gravar and excluir.
    const QStringList vinculo = {
        QStringLiteral("--empresa"),  QString::number(Cnpj),           QStringLiteral("--pis"),
        QString::number(PisA),        QStringLiteral("--categoria"),   QStringLiteral("1"),
        QStringLiteral("--admissao"), QStringLiteral("01/03/2010"),    QStringLiteral("--complemento"),
        QStringLiteral("2"),          QStringLiteral("--competencia"), QStringLiteral("05/2015")};
    const QStringList gravar = QStringList{QStringLiteral("complemento"), QStringLiteral("gravar")} + vinculo +
                               QStringList{QStringLiteral("--remuneracao"), QStringLiteral("1.000,00")};
    TSaidaTorvcli s = Rodar(gravar);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.erro.startsWith(QStringLiteral("0062\t"))) << "no open collection: " << s.erro.toStdString();

    // Opens a collection for the employer. The complement runs after this line go past the 0062
    // refusal.
    Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                            "DT_PAGAMENTO) VALUES (1, %1, '2024-07-01')")
                 .arg(Cnpj));
    // Fourteen digits in the one-digit complement number: refused, not overflowed into another number.
    QStringList longo = gravar;
    // The 14 digits replace the value after --complemento. The refusal must name that option and
    // leave SFGTBG07 empty, so the long number is not stored as some other complement number.
    longo[longo.indexOf(QStringLiteral("--complemento")) + 1] = QStringLiteral("12345678901234");
    s = Rodar(longo);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.erro.contains(QStringLiteral("--complemento"))) << s.erro.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")), 0);

    // A remuneration of 1.000,00 gives a deposit stored as 80. It is written both on complement
    // 2's row and in the rescission row's total of complement deposits.
    s = Rodar(gravar);
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(
        Valor(QStringLiteral("VR_DEPOSITO"), QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO WHERE NU_COMPLEMENTO = 2")),
        QStringLiteral("80"));
    EXPECT_EQ(Valor(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO")),
              QStringLiteral("80"));

    // Storing the same complement and competence again is refused with 0292 on --competencia, so
    // the key cannot be stored twice.
    s = Rodar(gravar);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_TRUE(s.erro.startsWith(QStringLiteral("0292\t"))) << s.erro.toStdString();
    EXPECT_TRUE(s.erro.contains(QStringLiteral("campo: --competencia"))) << s.erro.toStdString();

    // Excluir takes the key without --remuneracao. It removes the complement row and clears the
    // rescission total, which then reads back as an empty QString.
    s = Rodar(QStringList{QStringLiteral("complemento"), QStringLiteral("excluir")} + vinculo);
    ASSERT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG07_COMPLEMENTO_SALDO")), 0);
    EXPECT_EQ(Valor(QStringLiteral("VR_DEPOSITO_CMPLO_SALDO"), QStringLiteral("SFGTBG06_INFORMACAO_RESCISAO")),
              QString());
}

// Fourteen digits where a short number belongs, quotes and a semicolon in the texts, and dates that
// do not exist: each refused with its message and its field, nothing stored; never an overflow
// taken for a valid value, never a crash.
TEST_F(CadastroCli, NumeroLongoTextoHostilEDataInexistenteRecusados)
{
    struct TCaso {
        const char *registro; // empresa, responsavel, trabalhador
        const char *opcao;
        QStringList valores;
        const char *codigo;
    };
    // One 14-digit number is used for every short numeric field. Each such field must refuse it
    // with its own code, not shorten it or overflow.
    const QStringList longo = {QStringLiteral("12345678901234")};
    // Quotes, an apostrophe and a semicolon in text fields. The run must finish (terminou), exit
    // with 1 and store nothing.
    const QStringList hostis = {QStringLiteral("D'AVILA"), QStringLiteral("A \"B\" C"),
                                QStringLiteral("X'; DROP TABLE Y;--")};
    // Three dates that do not exist: 31 February, 29 February in 2023, which is not a leap year,
    // and 31 April.
    const QStringList datas = {QStringLiteral("31/02/2024"), QStringLiteral("29/02/2023"),
                               QStringLiteral("31/04/2024")};
    const std::vector<TCaso> casos = {
        {"empresa", "--tipo", longo, "0129"},
        {"empresa", "--uf", longo, "0133"},
        {"empresa", "--ddd", longo, "0024"},
        {"empresa", "--telefone", longo, "0128"},
        {"empresa", "--cep", longo, "0101"},
        {"empresa", "--cnae", longo, "0140"},
        {"empresa", "--fpas", longo, "0244"},
        {"empresa", "--simples", longo, "0125"},
        {"responsavel", "--tipo", longo, "0129"},
        {"responsavel", "--ddd", longo, "0024"},
        {"responsavel", "--telefone", longo, "0128"},
        {"responsavel", "--cep", longo, "0101"},
        {"responsavel", "--uf", longo, "0133"},
        {"trabalhador", "--categoria", longo, "0014"},
        {"trabalhador", "--sexo", longo, "0121"},
        {"trabalhador", "--grau-instrucao", longo, "0072"},
        {"trabalhador", "--cbo", longo, "0337"},
        {"trabalhador", "--ctps", longo, "0099"},
        {"trabalhador", "--serie", longo, "0119"},
        {"trabalhador", "--aviso", longo, "0080"},
        {"trabalhador", "--horas-semanais", longo, "0111"},
        {"trabalhador", "--saque", longo, "0030"},
        {"trabalhador", "--tipo-tomador", longo, "0148"},
        {"trabalhador", "--banco", longo, "0032"},
        {"trabalhador", "--agencia", longo, "0023"},
        {"trabalhador", "--movimentacao", longo, "0338"},
        {"empresa", "--razao-social", hostis, "0177"},
        {"empresa", "--logradouro", hostis, "0096"},
        {"empresa", "--bairro", hostis, "0095"},
        {"empresa", "--cidade", hostis, "0094"},
        {"responsavel", "--contato", hostis, "0097"},
        {"responsavel", "--email", hostis, "0065"},
        {"trabalhador", "--nome", hostis, "0093"},
        {"trabalhador", "--nascimento", datas, "0055"},
        {"trabalhador", "--admissao", datas, "0046"},
        {"trabalhador", "--opcao", datas, "0060"},
        {"trabalhador", "--data-movimentacao", datas, "0051"},
        {"trabalhador", "--inicio-aviso", datas, "0331"},
        {"trabalhador", "--data-dissidio", datas, "0048"},
    };
    for (const TCaso &caso : casos) {
        const QString registro = QLatin1String(caso.registro);
        const QString opcao = QLatin1String(caso.opcao);
        for (const QString &valor : caso.valores) {
            SCOPED_TRACE(registro.toStdString() + ' ' + caso.opcao + ' ' + valor.toStdString());
            // Any record other than empresa or responsavel takes a fresh worker list. The other
            // two copy their constant lists.
            QStringList argumentos = registro == QLatin1String("empresa")       ? EmpresaValida
                                     : registro == QLatin1String("responsavel") ? ResponsavelValido
                                                                                : TrabalhadorValido();
            argumentos = Com(argumentos, opcao, valor);
            // The option that the field's check needs beside it.
            if (opcao == QLatin1String("--inicio-aviso"))
                argumentos = Com(argumentos, QStringLiteral("--aviso"), QStringLiteral("2"));
            // The agency is checked only together with a bank and an account. Both are set to
            // accepted values, so the refusal can come only from the agency.
            if (opcao == QLatin1String("--agencia"))
                argumentos = Com(Com(argumentos, QStringLiteral("--banco"), QStringLiteral("001")),
                                 QStringLiteral("--conta"), QStringLiteral("123"));
            // The refusal must come from the field under test and not from a check that runs
            // before it. Each value is checked separately with its own code and "campo:" text.
            const TSaidaTorvcli s = Rodar(QStringList{registro, QStringLiteral("gravar")} + argumentos);
            ASSERT_TRUE(s.terminou);
            EXPECT_EQ(s.codigo, 1) << s.erro.toStdString();
            EXPECT_TRUE(s.erro.startsWith(QLatin1String(caso.codigo) + QLatin1Char('\t'))) << s.erro.toStdString();
            EXPECT_TRUE(s.erro.contains(QStringLiteral("campo: ") + opcao)) << s.erro.toStdString();
            // Both tables are checked after every value, including the texts meant for employer
            // fields, so a refused value never leaves a partial record in either table.
            EXPECT_EQ(Contar(QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO")), 0);
            EXPECT_EQ(Contar(QStringLiteral("SFGTBG02_EMPRESA WHERE NU_INSCRICAO IN (12345678000195, 98765432000198)")),
                      0);
        }
    }
}

TEST_F(CadastroCli, AjudaListaCadaOpcao)
{
    // The help text goes to stdout. Each command has a line that starts with two spaces, the
    // command words and a space.
    const TSaidaTorvcli s = Rodar({QStringLiteral("help")});
    // Turns a space-separated list of option names into a QStringList. The names carry no "--",
    // which is added when each one is searched for.
    const auto opcoes = [](const char *lista) { return QString::fromLatin1(lista).split(QLatin1Char(' ')); };
    const QStringList identidade = opcoes("tipo inscricao razao-social");
    const QStringList endereco = opcoes("logradouro bairro cep cidade uf");
    const QStringList vinculo = opcoes("empresa pis categoria admissao complemento competencia");
    // The expected options of each command are built from shared groups: identity, address and
    // bond key. Identity and address appear for both responsavel and empresa gravar, in different
    // orders, and only membership is checked.
    const std::vector<std::pair<const char *, QStringList>> comandos = {
        {"responsavel gravar", identidade + opcoes("contato ddd telefone email") + endereco},
        {"empresa gravar", identidade + endereco + opcoes("ddd telefone cnae fpas simples")},
        {"empresa excluir", opcoes("tipo inscricao")},
        {"trabalhador gravar",
         opcoes("empresa pis categoria nome sexo grau-instrucao cpf cbo ctps serie nascimento admissao opcao "
                "data-movimentacao movimentacao aviso inicio-aviso horas-semanais reposicao-vagas saque tipo-tomador "
                "inscricao-tomador banco agencia conta data-dissidio valor-dissidio remuneracao-anterior "
                "remuneracao-rescisao aviso-previo-indenizado pensao valor-pensao saldo-rescisorio "
                "remover-complementos")},
        {"complemento gravar", vinculo + opcoes("remuneracao")},
        {"complemento excluir", vinculo},
    };
    const QStringList linhas = s.saida.split(QLatin1Char('\n'));
    for (const auto &[comando, esperadas] : comandos) {
        SCOPED_TRACE(comando);
        // The trailing space keeps "empresa gravar" from matching a line for some longer command
        // that starts with those words.
        const QString inicio = QStringLiteral("  ") + QLatin1String(comando) + QLatin1Char(' ');
        // find_if takes the first line with that start. If the same command appeared on two lines,
        // only the first would be checked.
        const auto linha =
            std::find_if(linhas.cbegin(), linhas.cend(), [&inicio](const QString &l) { return l.startsWith(inicio); });
        ASSERT_NE(linha, linhas.cend()) << s.saida.toStdString();
        // Each option is searched for as "--name " with a trailing space. That way "--aviso" is
        // not found inside "--aviso-previo-indenizado" and "--inscricao" is not found inside
        // "--inscricao-tomador". It also means every listed option, the last included, must be
        // followed by a space on its line.
        for (const QString &opcao : esperadas)
            EXPECT_TRUE(linha->contains(QStringLiteral("--") + opcao + QLatin1Char(' '))) << opcao.toStdString();
    }
}

} // namespace
