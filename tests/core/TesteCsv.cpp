// The CSV every grid and list exports: what a spreadsheet set to Brazilian Portuguese reads back.
#include "unCsv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct TCasoCampo {
    QVariant valor;
    const char *escrito; // as it lands in the file (UTF-8)
};

TEST(Csv, CadaCampoComoAPlanilhaLe)
{
    const TCasoCampo casos[] = {
        {QStringLiteral("José da Conceição"), "José da Conceição"},
        {QStringLiteral("Silva; Souza Ltda"), "\"Silva; Souza Ltda\""},
        {QStringLiteral("O \"Bom\" Preço"), "\"O \"\"Bom\"\" Preço\""},
        {QStringLiteral("linha 1\nlinha 2"), "\"linha 1\nlinha 2\""},
        {-1234.5, "-1234,50"},
        {1234567.891, "1234567,89"},
        {-0.001, "0,00"},
        {0.0, "0,00"},
        {QDate(2024, 7, 5), "05/07/2024"},
        {QDate(), ""},
        {QVariant(), ""},
        {qint64(12345678901), "12345678901"},
        {7, "7"},
        // Texts a spreadsheet would run as formulas open as text; numbers and plain text stay.
        {QStringLiteral("=HYPERLINK(\"http://x\")"), "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {QStringLiteral("+SOMA(1;2)"), "\"'+SOMA(1;2)\""},
        {QStringLiteral("-2+3"), "'-2+3"},
        {QStringLiteral("@SOMA(A1)"), "'@SOMA(A1)"},
        {QStringLiteral("\t=1"), "'\t=1"},
        {QStringLiteral("\r=1"), "\"'\r=1\""},
        {QStringLiteral("-1.234,56"), "-1.234,56"},
        {QStringLiteral("+5511"), "+5511"},
        {QStringLiteral("Silva=Souza"), "Silva=Souza"},
        {-7, "-7"},
        {qint64(-12), "-12"},
    };
    for (const TCasoCampo &caso : casos)
        EXPECT_EQ(TCsv::Citar(TCsv::Campo(caso.valor)), QString::fromUtf8(caso.escrito)) << caso.escrito;
}

TEST(Csv, TabelaGravadaELidaDeVolta)
{
    TCsv csv({QStringLiteral("Nome"), QStringLiteral("Valor"), QStringLiteral("Data")});
    const QList<QList<QVariant>> linhas = {
        {QStringLiteral("Ação; Cia \"Ltda\""), -98765.43, QDate(2024, 12, 31)},
        {QStringLiteral("Tânia\r\nMaria"), 1234.5, QDate()},
        {QString(), 0.0, QVariant()},
    };
    for (const QList<QVariant> &linha : linhas)
        csv.AdicionarLinha(linha);
    EXPECT_EQ(csv.QuantidadeLinhas(), 3);

    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("grade.csv"));
    ASSERT_TRUE(csv.Gravar(arquivo));
    QFile lido(arquivo);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    const QByteArray bytes = lido.readAll();
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << "sem a marca UTF-8 a planilha lê os acentos errado";
    EXPECT_TRUE(bytes.contains("Nome;Valor;Data\r\n"));
    EXPECT_TRUE(bytes.contains("\"A\xC3\xA7\xC3\xA3o; Cia \"\"Ltda\"\"\";-98765,43;31/12/2024\r\n"));

    const QList<QStringList> lidas = TCsv::Ler(QString::fromUtf8(bytes));
    ASSERT_EQ(lidas.size(), 4);
    EXPECT_EQ(lidas[0], (QStringList{"Nome", "Valor", "Data"}));
    EXPECT_EQ(lidas[1], (QStringList{QStringLiteral("Ação; Cia \"Ltda\""), "-98765,43", "31/12/2024"}));
    EXPECT_EQ(lidas[2], (QStringList{QStringLiteral("Tânia\r\nMaria"), "1234,50", ""}));
    EXPECT_EQ(lidas[3], (QStringList{"", "0,00", ""}));
}

TEST(Csv, GravacaoQueFalhaNaoDeixaArquivo)
{
    TCsv csv({QStringLiteral("A")});
    EXPECT_FALSE(csv.Gravar(QStringLiteral("/nao/existe/pasta/grade.csv")));
}

} // namespace
