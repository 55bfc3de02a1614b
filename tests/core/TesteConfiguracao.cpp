// TORC.ini and the opening of the database.
#include "BaseTeste.h"

#include "unConfiguracao.h"
#include "unExcecoes.h"
#include "unPastas.h"
#include "unSistema.h"
#include "unUtilitarios.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace
{

struct CasoIni {
    QStringList linhas;
    bool logSql;
    const char *gravaArquivo;
};

TEST(Configuracao, LinhasDoTorcIni)
{
    const CasoIni casos[] = {
        {{}, false, "N"},
        {{QStringLiteral("LOGSQL=s")}, true, "N"},
        {{QStringLiteral("LOGSQL= S")}, false, "N"},
        {{QStringLiteral("#LOGSQL=S")}, true, "N"},
        {{QStringLiteral("LOGSQL=S"), QStringLiteral("LOGSQL=N")}, true, "N"},
        {{QStringLiteral("logsql=S")}, false, "N"}, // the key is case-sensitive
        {{QStringLiteral("GRAVA_ARQUIVO=s")}, false, "s"},
        {{QStringLiteral("GRAVA_ARQUIVO=S"), QStringLiteral("GRAVA_ARQUIVO=N")}, false, "S"},
        {{QStringLiteral("SELECIONA_ARQUIVO_ZEVNET=S"), QStringLiteral("[Geral]")}, false, "N"},
        {{QStringLiteral("LOGSQL=S=S")}, false, "N"}, // the value is everything after the first "="
        {{QStringLiteral("LOGSQL GRAVA_ARQUIVO=S")}, true, "S"},
    };
    for (const CasoIni &c : casos) {
        const TConfiguracao configuracao = InterpretarConfiguracao(c.linhas);
        EXPECT_EQ(configuracao.logSql, c.logSql) << c.linhas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(configuracao.gravaArquivo, QString::fromLatin1(c.gravaArquivo))
            << c.linhas.join(QLatin1Char('|')).toStdString();
    }
}

class AberturaBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta.isValid());
        InstalarDialogos(&dialogos);
        Pastas::DefinirPrograma(pasta.path());
    }
    void TearDown() override
    {
        Sistema::FecharBaseDados();
        Pastas::DefinirPrograma(QString());
        InstalarDialogos(nullptr);
    }
    QString LerLogErro() const
    {
        QFile log(TUtilitarios::CaminhoLogErro());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    QTemporaryDir pasta;
    TDialogosGravados dialogos;
};

TEST_F(AberturaBase, SemTorcIniMostraAMensagemENaoAbre)
{
    TBaseTeste::PrepararPasta(pasta.path(), {});
    QFile::remove(pasta.path() + QStringLiteral("/TORC.ini"));
    EXPECT_FALSE(Sistema::AbrirBaseDados());
    EXPECT_EQ(dialogos.caixasSistema,
              QStringList{QStringLiteral("TORV Eletrônica - Arquivo não encontrado|Arquivo TORC.ini não existente.")});
    EXPECT_EQ(BancoDados()->Connected, false);
    EXPECT_FALSE(QFile::exists(TUtilitarios::CaminhoLogErro()));
}

TEST_F(AberturaBase, BaseAusenteVaiParaOLogDeErros)
{
    QFile ini(pasta.path() + QStringLiteral("/TORC.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.close();
    dialogos.nomeJanela = QStringLiteral("frmEntrada");
    EXPECT_FALSE(Sistema::AbrirBaseDados());
    EXPECT_EQ(dialogos.caixasSistema,
              QStringList{QStringLiteral("TORV Eletrônica|Ocorreu um erro ao tentar acessar o banco de dados.")});
    const QString log = LerLogErro();
    const QString traco(68, QLatin1Char('-'));
    const QRegularExpression bloco(QStringLiteral("^\n") + traco +
                                   QStringLiteral("\nData e Hora: \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\n"
                                                  "Erro: Ocorreu um erro ao tentar acessar o banco de dados.\n"
                                                  "Erro Técnico: [^\n]+\n"
                                                  "Tipo de Erro: EBancoDados\n"
                                                  "Form: frmEntrada\n") +
                                   traco + QStringLiteral("\n\n$"));
    EXPECT_TRUE(bloco.match(log).hasMatch()) << log.toStdString();
}

// A TORC.ini of a gigabyte (sparse: no disk used) is refused before it is read: the error is shown
// and logged, and the database stays closed.
TEST_F(AberturaBase, TorcIniGrandeDemaisRecusado)
{
    TBaseTeste::PrepararPasta(pasta.path(), {QStringLiteral("LOGSQL=S")});
    QFile ini(pasta.path() + QStringLiteral("/TORC.ini"));
    ASSERT_TRUE(ini.open(QIODevice::ReadWrite));
    ASSERT_TRUE(ini.resize(qint64(1) << 30));
    ini.close();
    EXPECT_FALSE(Sistema::AbrirBaseDados());
    EXPECT_EQ(dialogos.caixasSistema.size(), 1);
    EXPECT_TRUE(LerLogErro().contains(QStringLiteral("grande demais"))) << LerLogErro().toStdString();
    EXPECT_FALSE(BancoDados() && BancoDados()->Connected);
}

TEST_F(AberturaBase, TorcIniVazioValeOsPadroes)
{
    TBaseTeste::PrepararPasta(pasta.path(), {});
    GravaArquivo = QStringLiteral("S");
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_FALSE(BancoDados()->LogSql);
    EXPECT_EQ(GravaArquivo, QStringLiteral("N"));
}

TEST_F(AberturaBase, LogSqlLigadoPeloTorcIni)
{
    TBaseTeste::PrepararPasta(pasta.path(), {QStringLiteral("LOGSQL=S"), QStringLiteral("GRAVA_ARQUIVO=S")});
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_TRUE(BancoDados()->LogSql);
    EXPECT_EQ(GravaArquivo, QStringLiteral("S"));
    BancoDados()->ExecSql(QStringLiteral("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO"));
    QFile log(TDBUtils::CaminhoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("DELETE FROM SFGTBG01_ABERTURA_RECOLHIMENTO\nSUCESSO"));
}

TEST_F(AberturaBase, PastasDeTrabalhoExistentesNaoSaoProblema)
{
    Pastas::CriarPastasTrabalho();
    Pastas::CriarPastasTrabalho();
    for (const QString &p : Pastas::PastasTrabalho())
        EXPECT_TRUE(QFileInfo(Pastas::Caminho(p)).isDir());
}

} // namespace
