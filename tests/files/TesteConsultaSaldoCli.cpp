// torvcli saldos consultar, excluir and relatorio driven as a process: the listings, the deletes
// with and without their confirmation, the refusals with their codes, the PDF reports and the
// misuses.
#include "ApoioSaldoCarregado.h"

#include "ApoioCli.h"
#include "unSistema.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

using namespace ApoioSaldoCarregado;

namespace
{

// Fixture that runs torvcli as a separate process on top of the TTesteSaldoCarregado setup,
// keeping this test's own database connection closed while each process runs.
class LinhaComandoSaldoCarregado : public TTesteSaldoCarregado
{
protected:
    void SetUp() override
    {
        // The base setup runs first. Closing the database right after it leaves the file to each
        // torvcli process, so every check of the register has to go through ComBanco.
        TTesteSaldoCarregado::SetUp();
        // The command line opens the database file itself.
        Sistema::FecharBaseDados();
    }
    void TearDown() override
    {
        // Closes whatever a test left open before the base teardown runs.
        Sistema::FecharBaseDados();
        TTesteSaldoCarregado::TearDown();
    }

    TSaidaTorvcli Saldos(const QStringList &argumentos) const
    {
        // Prepends the "saldos" command group, so Saldos({"consultar"}) runs torvcli saldos
        // consultar in the test folder.
        return RodarTorvcli(Pasta(), QStringList{QStringLiteral("saldos")} + argumentos);
    }
    // Runs a look at the register with the database open, as the command line leaves it.
    template <class F> auto ComBanco(F &&olhar)
    {
        // EXPECT rather than ASSERT: if the open fails, the look still runs and its result is
        // returned, so the test reports the mismatch too.
        EXPECT_TRUE(Sistema::AbrirBaseDados());
        // The lambda must return a value, because a void result could not initialise this auto
        // variable.
        auto resultado = olhar();
        // Closed again before returning, so the next torvcli process finds the database as the
        // previous one left it.
        Sistema::FecharBaseDados();
        return resultado;
    }
    QStringList RetratoFechado()
    {
        // A snapshot of the register taken with the database opened only for it. Comparing two
        // snapshots shows whether a command changed anything.
        return ComBanco([this] { return Retrato(); });
    }
    // The text of a PDF file.
    static QString TextoPdf(const QString &arquivo)
    {
        QProcess leitor;
        // The "-" argument makes pdftotext write the extracted text to standard output instead of
        // a file.
        leitor.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        EXPECT_TRUE(leitor.waitForFinished(60000));
        EXPECT_EQ(leitor.exitCode(), 0) << "pdftotext (poppler-utils) é instalado por scripts/install-deps.sh";
        // simplified() collapses every run of whitespace, including line breaks and layout
        // padding, into one space, so a table row reads as its columns separated by single spaces.
        return QString::fromUtf8(leitor.readAllStandardOutput()).simplified();
    }
};

QStringList Linhas(const QString &texto)
{
    // SkipEmptyParts drops the empty piece after the final newline and any blank lines, so
    // "a\nb\n" gives {"a","b"}.
    return texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST_F(LinhaComandoSaldoCarregado, ConsultaPorEmpresaContaEPis)
{
    TSaidaTorvcli e = Saldos({QStringLiteral("consultar")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // Without filters there is one line per employer, and the last line totals them: 200,00 +
    // 40,00 = 240,00.
    EXPECT_EQ(Linhas(e.saida),
              (QStringList{"11.222.333/0001-81\tEMPRESA 11222333000181\t200,00",
                           "12.345.678/0001-95\tEMPRESA 12345678000195\t40,00", "Empresas: 2\tSaldo total: 240,00"}));

    // The inscription is given formatted here; other cases pass the bare digits 11222333000181,
    // and both forms are accepted.
    e = Saldos({QStringLiteral("consultar"), QStringLiteral("--empresa"), QStringLiteral("11.222.333/0001-81"),
                QStringLiteral("--ordem"), QStringLiteral("saldo"), QStringLiteral("--decrescente")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // The heading line repeats the employer's 200,00. The balance column orders the accounts
    // 100,00, 50,00, 30,00, 20,00, which sum to that heading.
    EXPECT_EQ(Linhas(e.saida), (QStringList{"Empresa: 11.222.333/0001-81\tEMPRESA 11222333000181\t200,00",
                                            "123.45678.91-9\tCARLOS ALVES\t01/03/2010\t01\t10/05/2024\t100,00\tnolva 1",
                                            "100.00000.01-6\tANA SOUZA\t01/03/2010\t01\t\t50,00\tnolva 2",
                                            "249.99999.99-8\tBEATRIZ ROCHA\t01/03/2010\t01\t\t30,00\tnolva 4",
                                            "100.00000.01-6\tANA SOUZA LIMA\t01/03/2010\t01\t\t20,00\tnolva 3",
                                            "Contas: 4\tSaldo total: 200,00"}));

    e = Saldos({QStringLiteral("consultar"), QStringLiteral("--pis"), QString::number(PisB)});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // --pis lists that PIS's accounts with their employer in front, here two accounts under two
    // different names, and ends with a count but no total.
    EXPECT_EQ(Linhas(e.saida),
              (QStringList{"11.222.333/0001-81\tEMPRESA 11222333000181\t100.00000.01-6\tANA SOUZA\t01/03/2010\t01\t\t"
                           "50,00\tnolva 2",
                           "11.222.333/0001-81\tEMPRESA 11222333000181\t100.00000.01-6\tANA SOUZA LIMA\t01/03/2010\t"
                           "01\t\t20,00\tnolva 3",
                           "Contas: 2"}));
}

TEST_F(LinhaComandoSaldoCarregado, ConsultaEmCsv)
{
    // The CSV form adds a header row and has no totals line: two employers give three rows.
    QList<QStringList> linhas = LinhasCsv(Saldos({QStringLiteral("consultar"), QStringLiteral("--csv")}));
    EXPECT_EQ(linhas, (QList<QStringList>{{"Inscrição", "Razão Social", "Saldo Empresa"},
                                          {"11.222.333/0001-81", "EMPRESA 11222333000181", "200,00"},
                                          {"12.345.678/0001-95", "EMPRESA 12345678000195", "40,00"}}));
    linhas = LinhasCsv(Saldos({QStringLiteral("consultar"), QStringLiteral("--empresa"),
                               QStringLiteral("11.222.333/0001-81"), QStringLiteral("--ordem"), QStringLiteral("saldo"),
                               QStringLiteral("--decrescente"), QStringLiteral("--csv")}));
    // Four accounts plus the header row.
    ASSERT_EQ(linhas.size(), 4 + 1);
    EXPECT_EQ(linhas[0].value(7), QStringLiteral("Saldo Rescisório"));
    // In CSV the category shows as "1" rather than "01", and the last field is a bare number;
    // amounts keep the decimal comma.
    EXPECT_EQ(linhas[1], (QStringList{"11.222.333/0001-81", "EMPRESA 11222333000181", "123.45678.91-9", "CARLOS ALVES",
                                      "01/03/2010", "1", "10/05/2024", "100,00", "1"}));
    // The second row by balance is the 50,00 account, whose seventh field is empty.
    EXPECT_EQ(linhas[2].value(6), QString()); // no credit date
}

TEST_F(LinhaComandoSaldoCarregado, RecusasEUsosErrados)
{
    // Each entry is one misuse. Malformed arguments end with code 2 and a usage text; well-formed
    // requests the data refuses end with code 1 and a message code followed by a tab.
    struct TCaso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        const char *erro; // how the error output starts
    };
    // Target of the relatorio cases; checked at the end never to have been created.
    const QString pdf = Pasta() + QStringLiteral("/saldo.pdf");
    const std::vector<TCaso> casos = {
        {"consultar --ordem sem empresa", {"consultar", "--ordem", "saldo"}, 2, "Uso: torvcli saldos consultar"},
        {"consultar ordem desconhecida", {"consultar", "--empresa", "11222333000181", "--ordem", "cor"}, 2, "Uso:"},
        {"consultar inscrição com letras", {"consultar", "--empresa", "PADARIA"}, 2, "Uso:"},
        {"consultar opção repetida", {"consultar", "--pis", "1", "--pis", "2"}, 2, "Uso:"},
        {"consultar pis sem conta", {"consultar", "--pis", "99999999999"}, 1, "SR0092\t"},
        {"consultar empresa sem saldo", {"consultar", "--empresa", QString::number(CnpjResponsavel)}, 1, "SR0092\t"},
        {"excluir sem empresa", {"excluir", "--sim"}, 2, "Uso: torvcli saldos excluir"},
        {"excluir conta sem categoria",
         {"excluir", "--empresa", "11222333000181", "--pis", QString::number(PisA), "--admissao", "01/03/2010"},
         2,
         "Uso:"},
        {"excluir conta com data inválida",
         {"excluir", "--empresa", "11222333000181", "--pis", QString::number(PisA), "--admissao", "31/02/2010",
          "--categoria", "1"},
         2,
         "Uso:"},
        {"excluir vínculo de duas contas sem --nolva",
         {"excluir", "--empresa", "11222333000181", "--pis", QString::number(PisB), "--admissao", "01/03/2010",
          "--categoria", "1", "--sim"},
         2,
         "O vínculo tem 2 contas"},
        {"excluir conta inexistente",
         {"excluir", "--empresa", "11222333000181", "--pis", QString::number(PisA), "--admissao", "01/03/2010",
          "--categoria", "1", "--nolva", "99", "--sim"},
         1,
         "SR0092\t"},
        {"excluir vínculo fechado",
         {"excluir", "--empresa", "11222333000181", "--pis", QString::number(PisC), "--admissao", "01/03/2010",
          "--categoria", "1", "--sim"},
         1,
         "SR0231\t"},
        {"excluir empresa sem --sim", {"excluir", "--empresa", "11.222.333/0001-81"}, 1, "SR0036\t"},
        {"excluir conta sem --sim",
         {"excluir", "--empresa", "11222333000181", "--pis", QString::number(PisA), "--admissao", "01/03/2010",
          "--categoria", "1"},
         1,
         "SR0036\t"},
        {"relatorio sem --pdf", {"relatorio"}, 2, "Uso: torvcli saldos relatorio"},
        {"relatorio --ordem sem empresa", {"relatorio", "--ordem", "nome", "--pdf", pdf}, 2, "Uso:"},
        {"relatorio de empresa sem saldo",
         {"relatorio", "--empresa", QString::number(CnpjResponsavel), "--pdf", pdf},
         1,
         "SR0092\t"},
    };
    // Taken before the loop and compared after it, showing that no refused command changed the
    // register.
    const QStringList antes = RetratoFechado();
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TSaidaTorvcli e = Saldos(caso.argumentos);
        // Stops the test when a process did not finish, so codes and output are only checked for
        // processes that ended.
        ASSERT_TRUE(e.terminou);
        EXPECT_EQ(e.codigo, caso.codigo) << e.erro.toStdString();
        // Only the start of the error output is compared, so any message text after the code is
        // free.
        EXPECT_TRUE(e.erro.startsWith(QString::fromUtf8(caso.erro))) << e.erro.toStdString();
    }
    EXPECT_EQ(RetratoFechado(), antes);
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(LinhaComandoSaldoCarregado, ExclusoesConfirmadas)
{
    // B's account of the other name: the pending name change goes with it.
    TSaidaTorvcli e = Saldos({QStringLiteral("excluir"), QStringLiteral("--empresa"), QStringLiteral("11222333000181"),
                              QStringLiteral("--pis"), QString::number(PisB), QStringLiteral("--admissao"),
                              QStringLiteral("01/03/2010"), QStringLiteral("--categoria"), QStringLiteral("1"),
                              QStringLiteral("--nolva"), QString::number(NolvaBOutroNome), QStringLiteral("--sim")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // Removing one of B's two accounts leaves the employer 200,00 − 20,00 = 180,00. It also
    // reports the pending registration change deleted with the account.
    EXPECT_EQ(Linhas(e.saida), (QStringList{"SR0068 - Exclusão realizada com sucesso.",
                                            "Contas excluídas: 1\tSaldo restante da empresa: 180,00",
                                            "Alteração cadastral excluída: 100.00000.01-6\t01/03/2010\t01"}));
    EXPECT_EQ(ComBanco([this] { return Alteracoes(); }), 0);

    // The employer: C's account stays (closed bond), A leaves the collection.
    e = Saldos({QStringLiteral("excluir"), QStringLiteral("--empresa"), QStringLiteral("11.222.333/0001-81"),
                QStringLiteral("--sim")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // Two accounts are removed (100,00 + 50,00), leaving 180,00 − 150,00 = 30,00, which is C's
    // account on the closed bond.
    EXPECT_EQ(Linhas(e.saida), (QStringList{"SR0362 - Saldo excluído com sucesso.",
                                            "Contas excluídas: 2\tSaldo restante da empresa: 30,00",
                                            "Retirado do recolhimento: 123.45678.91-9\t01/03/2010\t01"}));
    // A's recorded state confirms it left the collection.
    EXPECT_EQ(ComBanco([this] { return EstadoGravado(PisA); }), EstadoMovimento::Fora);
    EXPECT_EQ(ComBanco([this] { return Contas(PisC); }), 1);

    e = Saldos({QStringLiteral("consultar")});
    // After the deletes the employer's listed balance is the remaining 30,00.
    EXPECT_EQ(Linhas(e.saida).first(), QStringLiteral("11.222.333/0001-81\tEMPRESA 11222333000181\t30,00"));
}

TEST_F(LinhaComandoSaldoCarregado, RelatoriosEmPdf)
{
    const QString empresas = Pasta() + QStringLiteral("/empresas.pdf");
    TSaidaTorvcli e = Saldos({QStringLiteral("relatorio"), QStringLiteral("--pdf"), empresas});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // The line count is one per employer, two here.
    EXPECT_EQ(e.saida, QStringLiteral("Relatório gravado em %1 (2 linhas)\n").arg(empresas));
    const QString textoEmpresas = TextoPdf(empresas);
    // Matched against the simplified text, so the columns of the row are joined by single spaces.
    EXPECT_TRUE(textoEmpresas.contains(QStringLiteral("Saldo Rescisório por Empresa")) &&
                textoEmpresas.contains(QStringLiteral("12.345.678/0001-95 EMPRESA 12345678000195 40,00")))
        << textoEmpresas.toStdString();

    const QString trabalhadores = Pasta() + QStringLiteral("/trabalhadores.pdf");
    e = Saldos({QStringLiteral("relatorio"), QStringLiteral("--empresa"), QStringLiteral("11222333000181"),
                QStringLiteral("--ordem"), QStringLiteral("saldo"), QStringLiteral("--pdf"), trabalhadores});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    const QString texto = TextoPdf(trabalhadores);
    // --ordem saldo without --decrescente sorts ascending, which the report heading states.
    EXPECT_TRUE(texto.contains(QStringLiteral("Ordenado por Saldo Rescisório (crescente)"))) << texto.toStdString();
    const qsizetype lima = texto.indexOf(QStringLiteral("ANA SOUZA LIMA"));
    const qsizetype carlos = texto.indexOf(QStringLiteral("CARLOS ALVES"));
    // Ascending order puts ANA SOUZA LIMA (20,00) before CARLOS ALVES (100,00) in the text.
    EXPECT_TRUE(lima >= 0 && carlos > lima) << texto.toStdString();

    // Nothing loaded: no report, no file.
    ComBanco([this] {
        // Empties the accounts table directly. The lambda returns 0 only because ComBanco needs a
        // value to return.
        Executar(QStringLiteral("DELETE FROM SFGTBG10_CONTA_EMPREGADO_FGTS"));
        return 0;
    });
    const QString vazio = Pasta() + QStringLiteral("/vazio.pdf");
    e = Saldos({QStringLiteral("relatorio"), QStringLiteral("--pdf"), vazio});
    EXPECT_EQ(e.codigo, 1);
    // With no accounts loaded, relatorio refuses with SR0178 rather than the SR0092 given for an
    // employer without balance.
    EXPECT_TRUE(e.erro.startsWith(QStringLiteral("SR0178\t"))) << e.erro.toStdString();
    EXPECT_FALSE(QFile::exists(vazio));
    e = Saldos({QStringLiteral("consultar")});
    // consultar gives the same refusal on the empty table.
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.startsWith(QStringLiteral("SR0178\t"))) << e.erro.toStdString();
}

TEST_F(LinhaComandoSaldoCarregado, AjudaListaOsComandos)
{
    // help is run directly, outside the saldos group.
    const TSaidaTorvcli e = RodarTorvcli(Pasta(), {QStringLiteral("help")});
    ASSERT_EQ(e.codigo, 0);
    // Each saldos subcommand must appear in the help text; streaming the name shows which one was
    // missing.
    for (const char *comando : {"saldos consultar", "saldos excluir", "saldos relatorio"})
        EXPECT_TRUE(e.saida.contains(QLatin1String(comando))) << comando;
}

} // namespace
