// torvcli guias imprimir driven as a process over a closed collection: the last generated file's
// guide (and its statements) into a PDF whose barcode and typed line are the stored ones, the
// refusals with their code, and the misuses.
#include "ApoioGuiaImpressa.h"

#include "ApoioCli.h"
#include "unSistema.h"

using namespace ApoioGuiaImpressa;

namespace
{

// Fixture over the closed collection from TTesteGuiaFechada whose tests run torvcli as a separate
// process in Pasta() and write their PDFs into m_saida.
class LinhaComandoGuias : public TTesteGuiaFechada
{
protected:
    // The base setup runs first and the database is closed only afterwards, so the child process
    // is the only one holding the file.
    void SetUp() override
    {
        TTesteGuiaFechada::SetUp();
        // The command line opens the database file itself.
        Sistema::FecharBaseDados();
    }
    // Closes again in case a test reopened the database to edit rows, and does so before the base
    // teardown runs.
    void TearDown() override
    {
        Sistema::FecharBaseDados();
        TTesteGuiaFechada::TearDown();
    }

    // Every call is "torvcli guias imprimir" followed by the given arguments, so each case lists
    // only its own options.
    TSaidaTorvcli Imprimir(const QStringList &argumentos) const
    {
        return RodarTorvcli(Pasta(), QStringList{QStringLiteral("guias"), QStringLiteral("imprimir")} + argumentos);
    }
    QString Pdf(const char *nome) const { return m_saida.filePath(QLatin1String(nome)); }
};

// Without --arquivo the command picks the last generated file, and its report names that
// identifier and a count of one guide.
TEST_F(LinhaComandoGuias, UltimoArquivoGeradoEmPdf)
{
    const QString pdf = Pdf("guias.pdf");
    TSaidaTorvcli e = Imprimir({QStringLiteral("--pdf"), pdf});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_EQ(e.saida, QStringLiteral("Guias do arquivo %1 gravadas em %2\nGuias: 1\n").arg(identificador, pdf));
    const QString texto = TextoPdf(pdf);
    // The stored typed line is checked in four 12-character slices (characters 0-11, 12-23, 24-35
    // and 36-47), and each slice must occur exactly twice in the extracted text.
    for (int grupo = 0; grupo < 4; ++grupo)
        EXPECT_EQ(texto.count(linha.mid(grupo * 12, 12)), 2) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Dados do Trabalhador")));
    // Fails when zbar is missing but only guards the decode, so the remaining checks still run.
    EXPECT_TRUE(TemZbar()) << SemZbar;
    if (TemZbar()) {
        // Decoding the chosen half of page 1 must yield exactly one barcode, and it must be the
        // stored one.
        EXPECT_EQ(Decodificar(MetadePagina(pdf, 1, true), m_saida.path()), QStringList{codigo});
    }

    const QString comTrabalhadores = Pdf("trabalhadores.pdf");
    // Naming the file explicitly and adding --trabalhadores appends a count of worker statements
    // after the guide count.
    e = Imprimir({QStringLiteral("--trabalhadores"), QStringLiteral("--arquivo"), identificador,
                  QStringLiteral("--pdf"), comTrabalhadores});
    ASSERT_EQ(e.codigo, 0) << e.erro.toStdString();
    EXPECT_TRUE(e.saida.endsWith(QStringLiteral("Guias: 1\nComprovantes: 1\n"))) << e.saida.toStdString();
    const QString textoTrabalhadores = TextoPdf(comTrabalhadores);
    EXPECT_TRUE(
        textoTrabalhadores.contains(QStringLiteral("Demonstrativo do Trabalhador de Recolhimento FGTS Rescisório")));
    EXPECT_TRUE(textoTrabalhadores.contains(QStringLiteral("JOSE DA SILVA")));
}

TEST_F(LinhaComandoGuias, RecusasEUsosErrados)
{
    struct TCaso {
        const char *nome;
        QStringList argumentos;
        int codigo;
        const char *erro; // how the error output starts
    };
    const QString pdf = Pdf("nada.pdf");
    // Misuses end with code 2 and the usage text. A 30-digit identifier passes the form check but
    // has no guides, so it ends with code 1 and FE0178 followed by a tab.
    const std::vector<TCaso> casos = {
        {"sem --pdf", {"--trabalhadores"}, 2, "Uso: torvcli guias imprimir"},
        {"--pdf sem valor", {"--pdf"}, 2, "Uso:"},
        {"identificador curto", {"--pdf", pdf, "--arquivo", "123"}, 2, "Uso:"},
        {"opção desconhecida", {"--pdf", pdf, "--todas"}, 2, "Uso:"},
        {"--trabalhadores repetido", {"--pdf", pdf, "--trabalhadores", "--trabalhadores"}, 2, "Uso:"},
        {"arquivo sem guias", {"--pdf", pdf, "--arquivo", QString(30, QLatin1Char('1'))}, 1, "FE0178\t"},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TSaidaTorvcli e = Imprimir(caso.argumentos);
        EXPECT_EQ(e.codigo, caso.codigo) << e.erro.toStdString();
        EXPECT_TRUE(e.erro.startsWith(QString::fromUtf8(caso.erro))) << e.erro.toStdString();
        // All cases share one path, so this also shows that no case left a file behind for the
        // next one.
        EXPECT_FALSE(QFile::exists(pdf));
    }

    // A stored line that gives no barcode: the guide is not printed without it.
    const char *const malformadas[] = {"'A' || SUBSTRING(CO_BARRAS FROM 2)", "SUBSTRING(CO_BARRAS FROM 2)"};
    for (const char *malformada : malformadas) {
        SCOPED_TRACE(malformada);
        // Reopened only to edit rows, then closed before the command runs.
        ASSERT_TRUE(Sistema::AbrirBaseDados());
        // Both tables get the same rewrite, so neither guide keeps a usable barcode. The second
        // pass works on what the first left, dropping its leading 'A'.
        Executar(QStringLiteral("UPDATE SFGTBG08_GUIA_TOTALIZADORA SET CO_BARRAS = %1").arg(QLatin1String(malformada)));
        Executar(QStringLiteral("UPDATE SFGTBG09_GUIA_INDIVIDUAL SET CO_BARRAS = %1").arg(QLatin1String(malformada)));
        Sistema::FecharBaseDados();
        const TSaidaTorvcli e = Imprimir({QStringLiteral("--pdf"), pdf, QStringLiteral("--arquivo"), identificador});
        EXPECT_EQ(e.codigo, 1);
        EXPECT_TRUE(e.erro.startsWith(QStringLiteral("FE0493\t"))) << e.erro.toStdString();
        EXPECT_TRUE(e.erro.contains(QStringLiteral("Guia sem código de barras válido"))) << e.erro.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }

    // No rescission file generated at all.
    ASSERT_TRUE(Sistema::AbrirBaseDados());
    // With no generated file rows, the default choice of the last file has nothing to pick, which
    // gives FE0178.
    Executar(QStringLiteral("DELETE FROM SFGTBG13_ARQUIVO"));
    Sistema::FecharBaseDados();
    const TSaidaTorvcli e = Imprimir({QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(e.codigo, 1);
    EXPECT_TRUE(e.erro.startsWith(QStringLiteral("FE0178\t"))) << e.erro.toStdString();
    EXPECT_TRUE(e.erro.contains(QStringLiteral("nenhum arquivo rescisório foi gerado"))) << e.erro.toStdString();
    EXPECT_FALSE(QFile::exists(pdf));
}

} // namespace
