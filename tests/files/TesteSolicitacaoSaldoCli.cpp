// torvcli saldos solicitar driven as a process: the request of every bond or of chosen
// employers, the refusals with their codes and the misuses.
#include "ApoioSolicitacao.h"

#include "ApoioCli.h"
#include "unSistema.h"

using namespace ApoioSolicitacao;

namespace
{

class LinhaComandoSolicitacao : public TTesteSolicitacao
{
protected:
    void SetUp() override
    {
        TTesteSolicitacao::SetUp();
        // The command line opens the database file itself.
        Sistema::FecharBaseDados();
    }
    // Closes any connection a test opened itself before the base teardown runs.
    void TearDown() override
    {
        Sistema::FecharBaseDados();
        TTesteSolicitacao::TearDown();
    }

    using TExecucao = TSaidaTorvcli;
    // Runs torvcli against Pasta() and returns its exit code, standard output and error output.
    TExecucao Rodar(const QStringList &argumentos) const { return RodarTorvcli(Pasta(), argumentos); }
    TExecucao Solicitar(const QStringList &argumentos) const
    {
        // Prepends the subcommand words, so each test passes only its options.
        return Rodar(QStringList{QStringLiteral("saldos"), QStringLiteral("solicitar")} + argumentos);
    }
    // Each registered employer of the file as "tipo inscricao".
    QStringList EmpresasRegistradas()
    {
        // Opens the database only for this query and closes it again, so the next torvcli run does
        // not share the file with the test.
        EXPECT_TRUE(Sistema::AbrirBaseDados());
        QStringList empresas;
        const TResultadoPtr r =
            Banco().OpenQuery(QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO FROM "
                                             "SFGTBG15_ENVIO_EMPRESA ORDER BY 1, 2"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            empresas << r->Campo(0).AsString() + QLatin1Char(' ') + r->Campo(1).AsString();
        Sistema::FecharBaseDados();
        return empresas;
    }
};

TEST_F(LinhaComandoSolicitacao, TodosOsVinculosNoArquivoSelado)
{
    // Without --empresa every requestable bond goes in: 3 employers and 4 bonds.
    const TExecucao e = Solicitar({QStringLiteral("--saida"), Destino()});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    const QStringList linhas = e.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(linhas.size(), 2) << e.saida.toStdString();
    // The identifier is the second space-separated word of "Arquivo <id> gravado em <path>".
    const QString id = linhas[0].section(QLatin1Char(' '), 1, 1);
    EXPECT_EQ(linhas[0], QStringLiteral("Arquivo %1 gravado em %2").arg(id, Destino()));
    EXPECT_EQ(linhas[1], QStringLiteral("Empresas: 3\tVínculos: 4"));
    const QStringList conteudo = LinhasSeladas(Destino(), id);
    ASSERT_EQ(conteudo.size(), 9);
    // Positions 31 to 60 of the header hold the 30-character identifier.
    EXPECT_EQ(conteudo[0].mid(31, 30), id);
    EXPECT_EQ(EmpresasRegistradas(), (QStringList{"1 11222333000181", "1 12345678000195", "2 101234567899"}));
}

TEST_F(LinhaComandoSolicitacao, SoAsEmpresasPedidasFormatadasOuNao)
{
    // A CNPJ with punctuation and a bare CEI are both accepted, and --empresa may come before or
    // after --saida; Padaria Alfa's two bonds plus the CEI's one make 3.
    const TExecucao e =
        Solicitar({QStringLiteral("--empresa"), QStringLiteral("11.222.333/0001-81"), QStringLiteral("--saida"),
                   Destino(), QStringLiteral("--empresa"), QStringLiteral("101234567899")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Empresas: 2\tVínculos: 3"))) << e.saida.toStdString();
    EXPECT_EQ(EmpresasRegistradas(), (QStringList{"1 11222333000181", "2 101234567899"}));
}

TEST_F(LinhaComandoSolicitacao, RecusasECodigosDeSaida)
{
    struct TCaso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        const char *erro; // how the error output starts
    };
    const QString saida = Destino();
    // Usage errors exit with 2 and the usage text; a blank --saida, a repeated --saida, a missing
    // or non-numeric inscription and an unknown option all count as such. Naming an employer
    // without bonds refuses the whole request with exit 1 and SS0088, even though CnpjA has bonds.
    const std::vector<TCaso> casos = {
        {"sem --saida", {}, 2, "Uso: torvcli saldos solicitar"},
        {"--saida sem arquivo", {QStringLiteral("--saida")}, 2, "Uso:"},
        {"--saida vazia", {QStringLiteral("--saida"), QStringLiteral(" ")}, 2, "Uso:"},
        {"--empresa sem inscrição", {QStringLiteral("--saida"), saida, QStringLiteral("--empresa")}, 2, "Uso:"},
        {"--empresa que não é número",
         {QStringLiteral("--saida"), saida, QStringLiteral("--empresa"), QStringLiteral("PADARIA")},
         2,
         "Uso:"},
        {"opção desconhecida", {QStringLiteral("--saida"), saida, QStringLiteral("--todos")}, 2, "Uso:"},
        {"--saida duas vezes", {QStringLiteral("--saida"), saida, QStringLiteral("--saida"), saida}, 2, "Uso:"},
        {"empresa sem vínculos",
         {QStringLiteral("--saida"), saida, QStringLiteral("--empresa"), QString::number(CnpjA),
          QStringLiteral("--empresa"), QString::number(CnpjSemVinculos)},
         1,
         "SS0088\t"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TExecucao e = Solicitar(caso.argumentos);
        EXPECT_EQ(e.codigo, caso.codigo) << e.erro.toStdString();
        EXPECT_TRUE(e.erro.startsWith(QLatin1String(caso.erro))) << e.erro.toStdString();
        EXPECT_TRUE(e.saida.isEmpty()) << e.saida.toStdString();
    }
    // No case may leave a file in the output folder or an employer in the registry.
    EXPECT_TRUE(ArquivosDaSaida().isEmpty());
    EXPECT_TRUE(EmpresasRegistradas().isEmpty());

    // A register without bonds has nothing to request.
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    // The database is opened first because SetUp closed it, and it is closed again before torvcli
    // runs.
    Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
    Executar(QStringLiteral("DELETE FROM SFGTBG04_VINCULO_EMPREGATICIO"));
    Sistema::FecharBaseDados();
    const TExecucao e = Solicitar({QStringLiteral("--saida"), saida});
    // With no bond at all, the plain request fails with exit 1, and the error output is SS0088, a
    // tab, then the message text.
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.startsWith(QStringLiteral("SS0088\t")) &&
                e.erro.contains(QStringLiteral("Nenhum registro informado")))
        << e.erro.toStdString();
    EXPECT_TRUE(ArquivosDaSaida().isEmpty());
}

TEST_F(LinhaComandoSolicitacao, AjudaListaOComando)
{
    // help has to list the subcommand together with its option syntax.
    const TExecucao e = Rodar({QStringLiteral("help")});
    ASSERT_EQ(e.codigo, 0);
    EXPECT_TRUE(e.saida.contains(QStringLiteral("saldos solicitar")) &&
                e.saida.contains(QStringLiteral("--saida ARQUIVO [--empresa INSCRICAO]...")))
        << e.saida.toStdString();
}

} // namespace
