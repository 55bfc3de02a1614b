// torvcli guia validar as a process: a clean file (plain or sealed) exits 0, a broken one exits 1
// with its line and code, a misuse exits 2; the findings of the program's own runs stay as they were.
#include "ApoioArquivoGuia.h"
#include "ApoioCli.h"
#include "BaseTeste.h"

#include "unSistema.h"
#include "unTexto1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ApoioArquivoGuia;

namespace
{

// Runs torvcli as a separate process against the test folder, keeping the database closed while it
// runs so the command line can open the file itself; only Inconsistencias reopens it, and only for
// a count.
class LinhaComandoGuia : public TBaseTeste
{
protected:
    // The earlier finding is inserted while the base setup still has the database open; only after
    // that is it closed for the command line.
    void SetUp() override
    {
        TBaseTeste::SetUp();
        // An ASSERT inside the base SetUp only leaves that function, so this check stops the setup
        // here when the base has already failed.
        ASSERT_FALSE(HasFatalFailure());
        // A finding of an earlier closing: validating a file must not erase it.
        Executar(QStringLiteral("INSERT INTO SFGTBG18_INCONSISTENCIA_ARQUIVO (NU_INCONSISTENCIA, NU_MENSAGEM, "
                                "NU_ARQUIVO, NU_LINHA_ERRO) VALUES (GEN_ID(GEN_SFGTBG18_ARQUIVO_ID, 1), 422, 3, 0)"));
        // The command line opens the database file itself.
        Sistema::FecharBaseDados();
    }
    void TearDown() override
    {
        Sistema::FecharBaseDados();
        TBaseTeste::TearDown();
    }

    using TExecucao = TSaidaTorvcli;
    // Runs torvcli with the test folder; the result carries the exit code in codigo, standard
    // output in saida and standard error in erro.
    TExecucao Rodar(const QStringList &argumentos) const { return RodarTorvcli(Pasta(), argumentos); }

    // Encodes the lines with Texto1252::Codificar and ends each one with CRLF, the last included,
    // so lines "A" and "B" become "A\r\nB\r\n"; returns the full path.
    QString GravarArquivo(const QString &nome, const QStringList &linhas) const
    {
        const QString caminho = Pasta() + QLatin1Char('/') + nome;
        QFile arquivo(caminho);
        EXPECT_TRUE(arquivo.open(QIODevice::WriteOnly));
        arquivo.write(Texto1252::Codificar(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
        return caminho;
    }

    // Opens the database only for the count and closes it again, so a later torvcli run still
    // finds it closed.
    qint64 Inconsistencias() const
    {
        Sistema::AbrirBaseDados();
        const qint64 n = Contar(QStringLiteral("SFGTBG18_INCONSISTENCIA_ARQUIVO"));
        Sistema::FecharBaseDados();
        return n;
    }
};

TEST_F(LinhaComandoGuia, ValidarArquivoLimpoQuebradoEUsoErrado)
{
    const QString limpo = GravarArquivo(QStringLiteral("GuiaTORV.KD"), TConstrutorGuia::Padrao().Linhas());
    QStringList linhas = TConstrutorGuia::Padrao().Linhas();
    Por(linhas[9], 54, Num(linhas[9].mid(53, 15).toLongLong() + 1, 15));
    const QString quebrado = GravarArquivo(QStringLiteral("quebrado.KD"), linhas);

    TExecucao e = Rodar({QStringLiteral("guia"), QStringLiteral("validar"), limpo});
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erro.toStdString();
    // The summary for the default guide counts 15 records.
    EXPECT_TRUE(e.saida.contains(QStringLiteral("15 registros"))) << e.saida.toStdString();

    e = Rodar({QStringLiteral("guia"), QStringLiteral("validar"), quebrado});
    EXPECT_EQ(e.codigo, 1) << e.erro.toStdString();
    // The broken line is reported as "linha 10", then a tab, the code 0315 and another tab.
    EXPECT_TRUE(e.saida.contains(QStringLiteral("linha 10\t0315\t"))) << e.saida.toStdString();
    // The 0422 finding seeded in SetUp belongs to another file and must not be listed among this
    // file's findings.
    EXPECT_FALSE(e.saida.contains(QStringLiteral("\t0422\t"))) << e.saida.toStdString();

    // Two misuses: the file argument left out, and an extra --tipo option. Each must exit 2 and
    // print the usage text on standard error.
    for (const QStringList &uso : {QStringList{QStringLiteral("guia"), QStringLiteral("validar")},
                                   QStringList{QStringLiteral("guia"), QStringLiteral("validar"), limpo,
                                               QStringLiteral("--tipo"), QStringLiteral("7")}}) {
        e = Rodar(uso);
        EXPECT_EQ(e.codigo, 2) << uso.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(e.erro.contains(QStringLiteral("Uso:")));
    }
    // A file that does not exist counts as a failed validation (1), not as misuse (2).
    e = Rodar({QStringLiteral("guia"), QStringLiteral("validar"), Pasta() + QStringLiteral("/naoexiste.KD")});
    EXPECT_EQ(e.codigo, 1);

    // No run, the failing ones included, added a row to the findings table.
    EXPECT_EQ(Inconsistencias(), 1); // only the earlier one
}

TEST_F(LinhaComandoGuia, ValidarEnvelopeSelado)
{
    // The sealing library of the built program folder, beside torvcli.
    const QString biblioteca = QFileInfo(QStringLiteral(TORVCLI)).dir().filePath(QStringLiteral("libzevselo.so"));
    // Puts a copy of the sealing library in the test folder, the same folder torvcli is run with.
    ASSERT_TRUE(QFile::copy(biblioteca, Pasta() + QStringLiteral("/libzevselo.so")));
    const QString guia = GravarArquivo(QStringLiteral("GuiaTORV.KD"), TConstrutorGuia::Padrao().Linhas());
    const QString envelope = Pasta() + QStringLiteral("/GuiaTORV.KDF");
    // The arguments are the envelope to create, then the guide file it seals.
    TExecucao e = Rodar({QStringLiteral("envelope"), QStringLiteral("criar"), envelope, guia});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    ASSERT_TRUE(QFile::remove(guia)); // only the envelope carries it now

    // Validating the sealed envelope gives the same exit code and record count as validating the
    // plain file.
    e = Rodar({QStringLiteral("guia"), QStringLiteral("validar"), envelope});
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString() << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("15 registros"))) << e.saida.toStdString();
}

} // namespace
