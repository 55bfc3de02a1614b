// torvcli movimento driven as a process over a small register: opening, marking every bond and
// the simulation as text and JSON, with the coded messages of a refusal.
#include "ApoioCli.h"
#include "TesteMovimentoApoio.h"

#include "unSistema.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace ApoioMovimento;

namespace
{

// Every test here drives torvcli as a separate process over the fixture's register, with only bond
// A of the main employer left taking part, and reopens the database in between only to read what
// the process recorded.
class LinhaComandoMovimento : public TTesteMovimento
{
protected:
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        // This runs while the fixture still holds the connection, because its updates and the July
        // 2024 index rows must be recorded before the connection is closed for the process.
        SoOPrimeiroParticipa();
        // The command line opens the database file itself.
        Sistema::FecharBaseDados();
    }
    // A test that reopened the database to inspect rows may still hold it, so it is closed again
    // before the base teardown runs.
    void TearDown() override
    {
        Sistema::FecharBaseDados();
        TTesteMovimento::TearDown();
    }

    using TExecucao = TSaidaTorvcli;
    // The process works on the same folder as the fixture's database and returns its exit code,
    // standard output and error output for the assertions.
    TExecucao Rodar(const QStringList &argumentos) const { return RodarTorvcli(Pasta(), argumentos); }
};

TEST_F(LinhaComandoMovimento, SimularJsonComValoresDeDuasCasas)
{
    const TExecucao e = Rodar({QStringLiteral("movimento"), QStringLiteral("simular"), QStringLiteral("--json")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    // Amounts keep two decimals in the text itself, as a reader comparing to the cent expects.
    EXPECT_TRUE(e.saida.contains(QStringLiteral("\"total\": 672.00"))) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("\"408\": {\"vencimento\": null, \"deposito\": 0.00")))
        << e.saida.toStdString();
    QJsonParseError falha;
    const QJsonObject raiz = QJsonDocument::fromJson(e.saida.toUtf8(), &falha).object();
    ASSERT_EQ(falha.error, QJsonParseError::NoError) << e.saida.toStdString();
    EXPECT_EQ(raiz.value(QStringLiteral("data_pagamento")).toString(), QStringLiteral("2024-07-15"));
    const QJsonArray empresas = raiz.value(QStringLiteral("empresas")).toArray();
    // Only the main employer appears, since the second employer's only bond was taken out of the
    // collection in setup.
    ASSERT_EQ(empresas.size(), 1);
    const QJsonObject empresa = empresas[0].toObject();
    EXPECT_EQ(empresa.value(QStringLiteral("inscricao")).toString(), QString::number(Cnpj));
    EXPECT_DOUBLE_EQ(empresa.value(QStringLiteral("total")).toDouble(), 672.0);
    const QJsonObject vinculo = empresa.value(QStringLiteral("vinculos")).toArray()[0].toObject();
    EXPECT_EQ(vinculo.value(QStringLiteral("pis")).toString(), QString::number(PisA));
    const QJsonObject parcelas = vinculo.value(QStringLiteral("parcelas")).toObject();
    EXPECT_DOUBLE_EQ(parcelas.value(QStringLiteral("406")).toObject().value(QStringLiteral("deposito")).toDouble(),
                     240.0);
    EXPECT_DOUBLE_EQ(parcelas.value(QStringLiteral("400")).toObject().value(QStringLiteral("deposito")).toDouble(),
                     192.0);
}

TEST_F(LinhaComandoMovimento, AbrirMarcarESimularComAsRecusasEmCodigo)
{
    // 13/07/2024 falls before the payment date 15/07/2024 recorded in setup. The refusal exits
    // with 1 and puts the code FE0397, followed by a tab, at the start of the error output.
    TExecucao e = Rodar({QStringLiteral("movimento"), QStringLiteral("abrir"), QStringLiteral("13/07/2024")});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.startsWith(QStringLiteral("FE0397\t"))) << e.erro.toStdString();

    e = Rodar({QStringLiteral("movimento"), QStringLiteral("abrir"), QStringLiteral("16/07/2024")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("16/07/2024"))) << e.saida.toStdString();

    e = Rodar({QStringLiteral("movimento"), QStringLiteral("marcar"), QStringLiteral("--todos")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();

    // B, C and D ended in June and are late: without indices they cannot be computed.
    e = Rodar({QStringLiteral("movimento"), QStringLiteral("simular")});
    // The refusal is written to the error output, with FE0368 first and one FE0372 line naming B's
    // PIS, and nothing is printed on standard output.
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.startsWith(QStringLiteral("FE0368\t"))) << e.erro.toStdString();
    EXPECT_TRUE(e.erro.contains(QStringLiteral("FE0372\t%1").arg(PisB))) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.isEmpty());

    // The process has already written its changes, so reading them needs a connection of its own.
    // The new payment date is recorded, and the refused simulation has left B out while A still
    // takes part.
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_EQ(
        Valor(QStringLiteral("CAST(DT_PAGAMENTO AS VARCHAR(10))"), QStringLiteral("SFGTBG01_ABERTURA_RECOLHIMENTO")),
        QStringLiteral("2024-07-16"));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Participando);
    EXPECT_EQ(EstadoGravado(PisB), EstadoMovimento::Fora);
    Sistema::FecharBaseDados();

    // What is left taking part is computed; the text shows the employer and the total.
    e = Rodar({QStringLiteral("movimento"), QStringLiteral("simular")});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("11.222.333/0001-81\tEMPRESA 11222333000181\t672,00")))
        << e.saida.toStdString();
    EXPECT_TRUE(e.saida.endsWith(QStringLiteral("Total\t672,00\n"))) << e.saida.toStdString();
}

TEST_F(LinhaComandoMovimento, FecharGravaArquivoSeladoQueOsOutrosComandosAceitam)
{
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    // The statement has no WHERE clause, so it fills in the address and contact of both employers
    // before the file is closed.
    Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET SG_UF = 'SP', DE_LOGRADOURO = 'RUA DAS FLORES 100', "
                            "NO_BAIRRO = 'CENTRO', NU_CEP = 1310100, NO_LOCALIDADE = 'SAO PAULO', NU_DDD = 11, "
                            "NU_TELEFONE = 33334444, NO_CONTATO = 'MARIA SOUZA', "
                            "CO_ENDERECO_VIRTUAL_CONTATO = 'contato@exemplo.com.br'"));
    Sistema::FecharBaseDados();
    const QString arquivo = Pasta() + QStringLiteral("/saida/GuiaTORV.KDF");
    // The output folder is created here, before `fechar` writes the file into it.
    QDir().mkpath(Pasta() + QStringLiteral("/saida"));

    TExecucao e = Rodar({QStringLiteral("movimento"), QStringLiteral("fechar"), QStringLiteral("--saida"), arquivo});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString() << e.saida.toStdString();
    // Besides the summary line, the closed file is checked by two other commands, `envelope
    // verificar` and `guia validar`, and both must accept it.
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Empresas: 1\tVínculos: 1\tTotal: 672,00"))) << e.saida.toStdString();
    e = Rodar({QStringLiteral("envelope"), QStringLiteral("verificar"), arquivo});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString() << e.saida.toStdString();
    e = Rodar({QStringLiteral("guia"), QStringLiteral("validar"), arquivo});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString() << e.saida.toStdString();

    // Closed: nothing is left to close, and reopening asks for its confirmation first.
    e = Rodar({QStringLiteral("movimento"), QStringLiteral("fechar"), QStringLiteral("--saida"), arquivo});
    EXPECT_EQ(e.codigo, 1);
    e = Rodar({QStringLiteral("movimento"), QStringLiteral("retirar-fechamento")});
    // Without `--sim` the withdrawal is refused and A stays closed. With `--sim` it goes through
    // and A is left out of the collection, as shown below.
    EXPECT_EQ(e.codigo, 1);
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
    Sistema::FecharBaseDados();
    e = Rodar({QStringLiteral("movimento"), QStringLiteral("retirar-fechamento"), QStringLiteral("--sim")});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fora);
    Sistema::FecharBaseDados();
}

TEST_F(LinhaComandoMovimento, UsoErradoSai2)
{
    // Each of these calls is malformed: a missing date, a missing selection, an unusable `--pis`
    // value, or no output path. Each must exit with 2, which keeps wrong usage apart from the
    // refusals that exit with 1.
    for (const QStringList &args : {QStringList{QStringLiteral("movimento"), QStringLiteral("abrir")},
                                    QStringList{QStringLiteral("movimento"), QStringLiteral("marcar")},
                                    QStringList{QStringLiteral("movimento"), QStringLiteral("simular"),
                                                QStringLiteral("--pis"), QStringLiteral("1")},
                                    QStringList{QStringLiteral("movimento"), QStringLiteral("fechar")}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(Rodar(args).codigo, 2);
    }
}

} // namespace
