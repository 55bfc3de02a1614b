// torvcli chaves carregar driven as a process: what a clean file stored, a refused file with its
// findings, the same file loaded twice, and the misuses.
#include "ApoioChaveIdentificacao.h"

#include "ApoioCli.h"
#include "unSistema.h"

#include <QTemporaryDir>

using namespace ApoioChaveIdentificacao;

namespace
{

class LinhaComandoChaves : public TBaseTeste
{
protected:
    void SetUp() override
    {
        TBaseTeste::SetUp();
        // Every test writes its key file inside m_saida, so a temporary directory that could not
        // be created stops the test here rather than later in Arquivo.
        ASSERT_TRUE(m_saida.isValid());
        // The command line opens the database file itself.
        Sistema::FecharBaseDados();
    }
    void TearDown() override
    {
        // Closing here as well means the base teardown starts with the database closed, whichever
        // of the test's own opens and closes ran last.
        Sistema::FecharBaseDados();
        TBaseTeste::TearDown();
    }

    // Always the same name, OCORRENCIA.KD, so a second call overwrites the first file. A failed
    // write is only recorded, and the path is still returned for the command to report on.
    QString Arquivo(const QStringList &linhas) const
    {
        const QString caminho = m_saida.filePath(QStringLiteral("OCORRENCIA.KD"));
        EXPECT_TRUE(GravarArquivo(caminho, linhas));
        return caminho;
    }
    TSaidaTorvcli Carregar(const QStringList &argumentos) const
    {
        // The arguments follow "chaves carregar"; an empty list runs the bare command, which is
        // the first misuse case below.
        return RodarTorvcli(Pasta(), QStringList{QStringLiteral("chaves"), QStringLiteral("carregar")} + argumentos);
    }
    // Opens the database only to count the rows of the three tables in the order given, as
    // "a/b/c", for example "1/2/3", and closes it again before the next torvcli run.
    QString Linhas()
    {
        EXPECT_TRUE(Sistema::AbrirBaseDados());
        const QString linhas = QStringLiteral("%1/%2/%3")
                                   .arg(Contar(QStringLiteral("SFGTBG19_RESPONSAVEL_HMLGO")))
                                   .arg(Contar(QStringLiteral("SFGTBG20_EMPRESA_HMLGO")))
                                   .arg(Contar(QStringLiteral("SFGTBG21_EMPREGADO_HMLGO")));
        Sistema::FecharBaseDados();
        return linhas;
    }

    QTemporaryDir m_saida;
};

TEST_F(LinhaComandoChaves, ArquivoLimpoListaOQueGravouMesmoDuasVezes)
{
    const QString arquivo = Arquivo(TConstrutorChaves::Padrao().Linhas());
    // The same file is loaded twice. The second run must print the same eight lines and leave the
    // counts at 1/2/3, so loading again adds no rows.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        const TSaidaTorvcli e = Carregar({arquivo});
        // Asserted rather than expected, because the checks below index into the output lines.
        ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
        const QStringList linhas = e.saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(linhas.size(), 8) << e.saida.toStdString();
        EXPECT_EQ(linhas[0], QStringLiteral("Arquivo %1\tResponsável: 98.765.432/0001-98\tCONTABILIDADE GAMA LTDA\t"
                                            "mensagem 0001 Arquivo processado.")
                                 .arg(Identificacao));
        EXPECT_EQ(linhas[1], QStringLiteral("Guias de empresa: 2"));
        // NumeroGuia(1) is written in base 10 and padded with zeros to 17 digits.
        EXPECT_EQ(linhas[2], QStringLiteral("linha 2\tguia %1\testabelecimento 11\t11.222.333/0001-81\tCOMERCIO ALFA "
                                            "LTDA\tmensagem 0000 Guia aceita.")
                                 .arg(NumeroGuia(1), 17, 10, QLatin1Char('0')));
        EXPECT_EQ(linhas[4], QStringLiteral("Trabalhadores: 3"));
        // section(…, 0, 7) keeps the first eight tab-separated fields, so whatever follows the
        // validity date is not compared.
        EXPECT_EQ(linhas[6].section(QLatin1Char('\t'), 0, 7),
                  QStringLiteral("linha 4\tguia da linha 2\t100.00000.01-6\t15/05/2012\t01\tJOAO PEREIRA\t"
                                 "chave K0000000000000000000002\tvalidade 15/08/2024"));
        EXPECT_TRUE(linhas[7].contains(QStringLiteral("ANA SOUZA\tchave -\tvalidade -\tmensagem 0123 Trabalhador "
                                                      "rejeitado.")))
            << linhas[7].toStdString();
        EXPECT_EQ(Linhas(), QStringLiteral("1/2/3"));
    }
}

TEST_F(LinhaComandoChaves, ArquivoRecusadoListaAchados)
{
    QStringList linhas = TConstrutorChaves::Padrao().Linhas();
    // This changes the third line, index 2, at column 33. The first finding is then reported as
    // "linha 3", because the command numbers lines from 1.
    Por(linhas[2], 33, QStringLiteral("12345678910"));
    const TSaidaTorvcli e = Carregar({Arquivo(linhas)});
    // A refused file exits with 1, while the misuses below exit with 2.
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.saida.startsWith(QStringLiteral("linha 3\t0109\t"))) << e.saida.toStdString();
    EXPECT_TRUE(e.erro.startsWith(QStringLiteral("0385\t"))) << e.erro.toStdString();
    EXPECT_TRUE(e.erro.contains(QStringLiteral("1 inconsistência(s)"))) << e.erro.toStdString();
    // A refused file stores nothing in any of the three tables.
    EXPECT_EQ(Linhas(), QStringLiteral("0/0/0"));
}

TEST_F(LinhaComandoChaves, UsoErrado)
{
    struct TCaso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        const char *erro;
    };
    // Argument errors exit with 2 and print the usage text. A well-formed call naming a file that
    // does not exist exits with 1.
    const std::vector<TCaso> casos = {
        {"sem arquivo", {}, 2, "Uso: torvcli chaves carregar"},
        {"dois arquivos", {QStringLiteral("a.KD"), QStringLiteral("b.KD")}, 2, "Uso:"},
        {"opção", {QStringLiteral("--todos")}, 2, "Uso:"},
        {"arquivo que não existe", {m_saida.filePath(QStringLiteral("NADA.KD"))}, 1, "Arquivo não encontrado"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TSaidaTorvcli e = Carregar(caso.argumentos);
        EXPECT_EQ(e.codigo, caso.codigo);
        EXPECT_TRUE(e.erro.startsWith(QString::fromUtf8(caso.erro))) << e.erro.toStdString();
        // In every case the message goes to stderr only, and stdout stays empty.
        EXPECT_TRUE(e.saida.isEmpty()) << e.saida.toStdString();
    }
}

} // namespace
