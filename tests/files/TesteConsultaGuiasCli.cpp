// torvcli arquivos, guias listar and guias excluir as processes on a closed collection: the files
// with the bank's answer, the guides as the consultation lists them, and a delete that changes
// nothing without --sim.
#include "ApoioCli.h"
#include "ApoioGuiasGeradas.h"

#include "unSistema.h"

#include <QRegularExpression>

using namespace ApoioMovimento;

namespace
{

// Each test closes the database before running torvcli and reopens it for its own checks. Every
// test ends with the database open again.
class LinhaComandoConsultaGuias : public TTesteGuiasGeradas
{
protected:
    TSaidaTorvcli Rodar(const QStringList &argumentos) const { return RodarTorvcli(Pasta(), argumentos); }
};

TEST_F(LinhaComandoConsultaGuias, ArquivosComSituacaoEDetalhe)
{
    // The file row is marked not valid and attended. The listing then shows "-" in the protocol
    // column and "Rejeitado" as the situation, after the Destino() column.
    Executar(QStringLiteral("UPDATE SFGTBG13_ARQUIVO SET IC_ARQUIVO_VALIDO = 'N', IC_ARQUIVO_ATENDIDO = 'S'"));
    Sistema::FecharBaseDados();

    TSaidaTorvcli e = Rodar({QStringLiteral("arquivos")});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.startsWith(m_identificador + QStringLiteral("\tRecolhimento Rescisório\t")))
        << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("\t") + Destino() + QStringLiteral("\t-\tRejeitado\n")))
        << e.saida.toStdString();
    EXPECT_TRUE(e.saida.endsWith(QStringLiteral("Arquivos: 1\n")));

    // --arquivo adds the employer and worker detail, with worker lines indented by two spaces.
    e = Rodar({QStringLiteral("arquivos"), QStringLiteral("--arquivo"), m_identificador});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("11.222.333/0001-81\t"))) << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("  123.45678.91-9\tJOSE DA SILVA\t01/03/2010\t")))
        << e.saida.toStdString();

    // An employer of another type under the same number keeps its own worker.
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    MesmoNumeroOutroTipo();
    Sistema::FecharBaseDados();
    e = Rodar({QStringLiteral("arquivos"), QStringLiteral("--arquivo"), m_identificador});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    // Each worker appears once, and JOSE DA SILVA comes before OUTRA OBRA, so the two employers
    // with the same number keep their workers apart.
    EXPECT_EQ(e.saida.count(QStringLiteral("JOSE DA SILVA")), 1) << e.saida.toStdString();
    EXPECT_EQ(e.saida.count(QStringLiteral("MARIA DA OBRA")), 1) << e.saida.toStdString();
    EXPECT_LT(e.saida.indexOf(QStringLiteral("JOSE DA SILVA")), e.saida.indexOf(QStringLiteral("OUTRA OBRA")))
        << e.saida.toStdString();

    // An identifier of "1" is an argument error and exits with 2, not 1.
    EXPECT_EQ(Rodar({QStringLiteral("arquivos"), QStringLiteral("--arquivo"), QStringLiteral("1")}).codigo, 2);
    EXPECT_TRUE(Rodar({QStringLiteral("help")}).saida.contains(QStringLiteral("  arquivos ")));

    ASSERT_TRUE(Sistema::AbrirBaseDados());
    // With no file registered, the listing exits with 1 and reports AE0310.
    Executar(QStringLiteral("DELETE FROM SFGTBG13_ARQUIVO"));
    Sistema::FecharBaseDados();
    e = Rodar({QStringLiteral("arquivos")});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("AE0310"))) << e.erro.toStdString();
    ASSERT_TRUE(Sistema::AbrirBaseDados());
}

TEST_F(LinhaComandoConsultaGuias, GuiasListarEExcluirSoComSim)
{
    Processar();
    // Processar may have failed an assertion. Stopping here keeps the command lines from running
    // against an unprocessed guide.
    ASSERT_FALSE(HasFatalFailure());
    Sistema::FecharBaseDados();

    TSaidaTorvcli e = Rodar({QStringLiteral("guias"), QStringLiteral("listar"), QStringLiteral("--processadas"),
                             QStringLiteral("--trabalhadores")});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.startsWith(QStringLiteral("S\t11.222.333/0001-81\t"))) << e.saida.toStdString();
    // With --trabalhadores, the guide line ends with its code and its workers follow on indented
    // lines.
    EXPECT_TRUE(e.saida.contains(QStringLiteral("\t") + m_codigo + QStringLiteral("\n  123.45678.91-9\tJOSE DA SILVA")))
        << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Guias: 1\tTotal: "))) << e.saida.toStdString();

    e = Rodar({QStringLiteral("guias"), QStringLiteral("listar"), QStringLiteral("--informativas"),
               QStringLiteral("--arquivo"), m_identificador});
    // After processing, this file has no informative guides, so the listing exits with 1.
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("KD0087"))) << e.erro.toStdString();
    // --processadas and --informativas together are an argument error.
    EXPECT_EQ(Rodar({QStringLiteral("guias"), QStringLiteral("listar"), QStringLiteral("--processadas"),
                     QStringLiteral("--informativas")})
                  .codigo,
              2);

    // Without --sim, the command only asks for confirmation and exits with 1. The reopened
    // database shows the worker guide and the bond state untouched.
    e = Rodar({QStringLiteral("guias"), QStringLiteral("excluir"), QStringLiteral("--codigo"), m_codigo});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("KD0430 - Confirma a exclusão de 1 guia(s)"))) << e.erro.toStdString();
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    EXPECT_EQ(Valor(QStringLiteral("COUNT(*)"), QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), QStringLiteral("1"));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Processado);
    Sistema::FecharBaseDados();

    // The typed line as printed, its groups apart.
    const QString impresso = m_codigo.left(12) + QLatin1Char(' ') + m_codigo.mid(12, 12) + QLatin1Char(' ') +
                             m_codigo.mid(24, 12) + QLatin1Char(' ') + m_codigo.mid(36);
    e = Rodar({QStringLiteral("guias"), QStringLiteral("excluir"), QStringLiteral("--codigo"), impresso,
               QStringLiteral("--sim")});
    EXPECT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Guias excluídas: 1\tGuias de trabalhadores excluídas: 1")))
        << e.saida.toStdString();
    EXPECT_TRUE(e.saida.contains(QStringLiteral("Vínculo de volta a fechado: 123.45678.91-9")))
        << e.saida.toStdString();

    // Deleting the same code again finds nothing and exits with 1.
    e = Rodar({QStringLiteral("guias"), QStringLiteral("excluir"), QStringLiteral("--codigo"), m_codigo,
               QStringLiteral("--sim")});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("KD0092"))) << e.erro.toStdString();
    // A code carrying quotes is an argument error, exit 2.
    EXPECT_EQ(Rodar({QStringLiteral("guias"), QStringLiteral("excluir"), QStringLiteral("--codigo"),
                     QStringLiteral("12' OR '1'='1")})
                  .codigo,
              2);

    ASSERT_TRUE(Sistema::AbrirBaseDados());
    // After the delete with --sim, no worker guide is left and the bond is back to Fechado.
    EXPECT_EQ(Valor(QStringLiteral("COUNT(*)"), QStringLiteral("SFGTBG09_GUIA_INDIVIDUAL")), QStringLiteral("0"));
    EXPECT_EQ(EstadoGravado(PisA), EstadoMovimento::Fechado);
}

TEST_F(LinhaComandoConsultaGuias, RelatorioDoArquivoEmPdf)
{
    Sistema::FecharBaseDados();
    const QString pdf = m_saida.filePath(QStringLiteral("arquivo.pdf"));
    TSaidaTorvcli e = Rodar({QStringLiteral("arquivos"), QStringLiteral("relatorio"), QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.contains(m_identificador)) << e.saida.toStdString();
    QProcess texto;
    // pdftotext must be installed. "-layout" keeps the columns, "-" sends the text to stdout, and
    // the wait is at most 30 seconds.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString conteudo = QString::fromUtf8(texto.readAllStandardOutput());
    for (const QString &esperado :
         {QStringLiteral("Arquivos Enviados à NOLVA"), QStringLiteral("Responsável: 98.765.432/0001-98"),
          QStringLiteral("11.222.333/0001-81"), QStringLiteral("123.45678.91-9"), QStringLiteral("JOSE DA SILVA"),
          QStringLiteral("Empresas: 1 - Trabalhadores: 1"), QStringLiteral("Página 1 de 1")})
        EXPECT_TRUE(conteudo.contains(esperado)) << esperado.toStdString() << "\n" << conteudo.toStdString();

    // An employer inscription that is not in the file makes the report exit with 1 and report
    // AE0297.
    e = Rodar({QStringLiteral("arquivos"), QStringLiteral("relatorio"), QStringLiteral("--empresa"),
               QStringLiteral("12.345.678/0001-95"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.contains(QStringLiteral("AE0297"))) << e.erro.toStdString();
    // relatorio without --pdf is an argument error.
    EXPECT_EQ(Rodar({QStringLiteral("arquivos"), QStringLiteral("relatorio")}).codigo, 2);
    ASSERT_TRUE(Sistema::AbrirBaseDados());
}

} // namespace

namespace
{

TEST_F(LinhaComandoConsultaGuias, ArquivosEGuiasEmCsv)
{
    Processar();
    ASSERT_FALSE(HasFatalFailure());
    Sistema::FecharBaseDados();

    const QList<QStringList> arquivos = LinhasCsv(Rodar({QStringLiteral("arquivos"), QStringLiteral("--csv")}));
    // The CSV output holds a header row and one row for the single file.
    ASSERT_EQ(arquivos.size(), 2);
    EXPECT_EQ(arquivos[0],
              (QStringList{"Identificador", "Tipo", "Data de Geração", "Arquivo", "Protocolo", "Situação"}));
    EXPECT_EQ(arquivos[1][0], m_identificador);

    const QList<QStringList> guias = LinhasCsv(Rodar(
        {QStringLiteral("guias"), QStringLiteral("listar"), QStringLiteral("--processadas"), QStringLiteral("--csv")}));
    ASSERT_EQ(guias.size(), 2);
    EXPECT_EQ(guias[0],
              (QStringList{"Situação", "Inscrição", "Razão Social", "Data de Recolhimento", "Valor", "Código"}));
    EXPECT_EQ(guias[1][1], QStringLiteral("11.222.333/0001-81"));
    // The value uses a decimal comma with exactly two places and an optional minus sign, for
    // example "123,45".
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^-?\\d+,\\d\\d$")).match(guias[1][4]).hasMatch())
        << guias[1][4].toStdString();
    EXPECT_EQ(guias[1][5], m_codigo);

    const QList<QStringList> trabalhadores =
        LinhasCsv(Rodar({QStringLiteral("guias"), QStringLiteral("listar"), QStringLiteral("--processadas"),
                         QStringLiteral("--trabalhadores"), QStringLiteral("--csv")}));
    ASSERT_EQ(trabalhadores.size(), 2);
    EXPECT_EQ(trabalhadores[1],
              (QStringList{m_codigo, "123.45678.91-9", "JOSE DA SILVA", "01/03/2010", trabalhadores[1][4]}));
    ASSERT_TRUE(Sistema::AbrirBaseDados());
}

} // namespace
