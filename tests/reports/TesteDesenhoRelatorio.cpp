// The printed report's layout: pages as the PDF holds them, the headings on every page, rows kept
// whole and in order across page breaks, long cells, and a PDF that could not be written.
#include "unDesenhoRelatorio.h"

#include <QBuffer>
#include <QFile>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

TRelatorio Exemplo(int linhas, QPageLayout::Orientation orientacao = QPageLayout::Portrait)
{
    TRelatorio r;
    r.Titulo = QStringLiteral("Relatório de Teste");
    r.Subtitulos = {QStringLiteral("Responsável: ESCRITORIO")};
    r.Colunas = {{QStringLiteral("Código"), 1, Qt::AlignRight, false},
                 {QStringLiteral("Descrição"), 4, Qt::AlignLeft, true},
                 {QStringLiteral("Data"), 1.5, Qt::AlignHCenter, false}};
    r.Rodape = QStringLiteral("TORV ELETRÔNICA 1.0");
    r.DataImpressao = QDateTime(QDate(2024, 7, 1), QTime(10, 30));
    r.Orientacao = orientacao;
    for (int i = 0; i < linhas; ++i)
        r.AdicionarLinha({QString::number(i + 1), QStringLiteral("LINHA %1").arg(i + 1), QStringLiteral("01/07/2024")});
    return r;
}

// The pages of the report as a PDF writer lays them out.
QList<TPaginaRelatorio> Paginas(const TRelatorio &relatorio)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    const TDesenhoRelatorio desenho(relatorio);
    desenho.PrepararPagina(pdf);
    return desenho.Paginar(pdf);
}

// Page objects in a PDF file ("/Type /Page", not the "/Type /Pages" tree).
int PaginasNoPdf(const QByteArray &pdf)
{
    static const QRegularExpression pagina(QStringLiteral("/Type\\s*/Page(?!s)"));
    return static_cast<int>(QString::fromLatin1(pdf).count(pagina));
}

QByteArray Pdf(const TRelatorio &relatorio, int &impressas)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        const TDesenhoRelatorio desenho(relatorio);
        desenho.PrepararPagina(pdf);
        impressas = desenho.Imprimir(pdf);
    }
    return buffer.data();
}

int LinhasPorPagina()
{
    return static_cast<int>(Paginas(Exemplo(500)).first().Blocos.size());
}

TEST(DesenhoRelatorio, PaginasDoPdfSeguemAsLinhas)
{
    const int porPagina = LinhasPorPagina();
    ASSERT_GT(porPagina, 10);
    struct TCaso {
        int linhas;
        int paginas;
    };
    const TCaso casos[] = {
        {0, 1}, // the headings alone
        {1, 1},
        {porPagina, 1}, // a page filled exactly starts no empty one
        {porPagina + 1, 2},
        {3 * porPagina, 3},
        {3 * porPagina + 1, 4},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.linhas);
        int impressas = 0;
        const QByteArray pdf = Pdf(Exemplo(caso.linhas), impressas);
        EXPECT_EQ(impressas, caso.paginas);
        EXPECT_EQ(PaginasNoPdf(pdf), caso.paginas);
    }
}

// Every row once, in order, and never a group heading left alone at the foot of a page; a group
// that goes on over a page break repeats its heading, marked as a continuation.
TEST(DesenhoRelatorio, QuebraDePaginaMantemLinhasEGrupos)
{
    TRelatorio relatorio = Exemplo(0);
    const int tamanhos[] = {1, 3, 2, 40, 1, 5, 60, 2, 2, 7, 1, 30, 4};
    for (int g = 0; g < static_cast<int>(std::size(tamanhos)); ++g) {
        relatorio.AdicionarGrupo(QStringLiteral("EMPRESA %1").arg(g));
        for (int l = 0; l < tamanhos[g]; ++l)
            relatorio.AdicionarLinha({QString::number(l), QStringLiteral("X"), QString()});
    }
    const QList<TPaginaRelatorio> paginas = Paginas(relatorio);
    ASSERT_GT(paginas.size(), 2);
    QList<QPair<int, int>> vistas;
    for (int p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p);
        const QList<TBlocoRelatorio> &blocos = paginas[p].Blocos;
        ASSERT_FALSE(blocos.isEmpty());
        EXPECT_EQ(blocos.last().Tipo, TBlocoRelatorio::Linha);
        if (blocos.first().Tipo == TBlocoRelatorio::Linha) {
            ADD_FAILURE() << "a página não começa pelo título da empresa";
            continue;
        }
        // A page that starts inside a group says so.
        const TBlocoRelatorio &topo = blocos.first();
        EXPECT_EQ(topo.Continuacao, blocos[1].IndiceLinha > 0);
        for (const TBlocoRelatorio &b : blocos) {
            if (b.Tipo == TBlocoRelatorio::Linha) {
                vistas << qMakePair(b.IndiceGrupo, b.IndiceLinha);
            } else if (&b != &topo) {
                EXPECT_FALSE(b.Continuacao);
            }
        }
    }
    QList<QPair<int, int>> esperadas;
    for (int g = 0; g < static_cast<int>(std::size(tamanhos)); ++g)
        for (int l = 0; l < tamanhos[g]; ++l)
            esperadas << qMakePair(g, l);
    EXPECT_EQ(vistas, esperadas);
}

// The column headings are drawn at the same place, with the same title above, on every page.
TEST(DesenhoRelatorio, CabecalhoRepetidoEmCadaPagina)
{
    const TDesenhoRelatorio desenho(Exemplo(3 * LinhasPorPagina()));
    constexpr int dpi = 60;
    const QImage primeira = desenho.Imagem(1, dpi);
    ASSERT_FALSE(primeira.isNull());
    // The last row of the headings' band: the rows above it are title, subtitles and headings.
    int fimFaixa = -1;
    for (int y = 0; y < primeira.height() / 3; ++y) {
        int cor = 0;
        for (int x = 0; x < primeira.width(); ++x)
            cor += primeira.pixelColor(x, y) == TDesenhoRelatorio::CorCabecalho;
        if (cor > primeira.width() / 2)
            fimFaixa = y;
    }
    ASSERT_GT(fimFaixa, 0) << "sem a faixa dos títulos das colunas";
    for (int pagina = 2; pagina <= 3; ++pagina) {
        SCOPED_TRACE(pagina);
        const QImage imagem = desenho.Imagem(pagina, dpi);
        ASSERT_EQ(imagem.size(), primeira.size());
        EXPECT_EQ(imagem.copy(0, 0, imagem.width(), fimFaixa + 1), primeira.copy(0, 0, imagem.width(), fimFaixa + 1));
    }
    EXPECT_TRUE(desenho.Imagem(4, dpi).isNull());
    EXPECT_TRUE(desenho.Imagem(0, dpi).isNull());
}

// A long text grows its row only in a column that wraps, one line at a time up to the lines
// allowed; a control character in a damaged field does not break the row.
TEST(DesenhoRelatorio, CelulasLongasQuebramOuSaoCortadas)
{
    constexpr int palavras = 80;
    TRelatorio relatorio = Exemplo(0);
    for (int k = 1; k <= palavras; ++k)
        relatorio.AdicionarLinha({QString::number(k), QStringLiteral("PALAVRA ").repeated(k), QString()});
    const QString enorme = QStringLiteral("PALAVRA ").repeated(2000);
    relatorio.AdicionarLinha({QStringLiteral("E"), enorme, QString()});
    relatorio.AdicionarLinha({enorme, QStringLiteral("CURTA"), enorme}); // columns that cut
    relatorio.AdicionarLinha({QStringLiteral("C"), QStringLiteral("A\nB\tC\rD"), QString()});
    relatorio.AdicionarLinha({QStringLiteral("S"), QStringLiteral("SEMESPACOS").repeated(30), QString()});
    QList<double> alturas;
    for (const TPaginaRelatorio &pagina : Paginas(relatorio))
        for (const TBlocoRelatorio &bloco : pagina.Blocos)
            alturas << bloco.Altura;
    ASSERT_EQ(alturas.size(), palavras + 4);
    const double curta = alturas.first();
    QList<double> distintas{curta};
    for (int k = 1; k < palavras; ++k) {
        EXPECT_GE(alturas[k], alturas[k - 1]);
        if (alturas[k] > distintas.last())
            distintas << alturas[k];
    }
    EXPECT_EQ(distintas.size(), TDesenhoRelatorio::LinhasMaximas);
    EXPECT_DOUBLE_EQ(alturas[palavras], distintas.last()); // capped
    EXPECT_DOUBLE_EQ(alturas[palavras + 1], curta);
    EXPECT_DOUBLE_EQ(alturas[palavras + 2], curta);
    EXPECT_GT(alturas[palavras + 3], curta); // a word wider than the column still wraps
}

TEST(DesenhoRelatorio, PaisagemQuandoORelatorioPede)
{
    const QImage retrato = TDesenhoRelatorio(Exemplo(1)).Imagem(1, 30);
    const QImage paisagem = TDesenhoRelatorio(Exemplo(1, QPageLayout::Landscape)).Imagem(1, 30);
    EXPECT_GT(retrato.height(), retrato.width());
    EXPECT_GT(paisagem.width(), paisagem.height());
    // More rows fit on a portrait page than on a landscape one.
    EXPECT_GT(Paginas(Exemplo(500)).first().Blocos.size(),
              Paginas(Exemplo(500, QPageLayout::Landscape)).first().Blocos.size());
}

TEST(DesenhoRelatorio, GravarPdf)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString arquivo = pasta.filePath(QStringLiteral("relatorio.pdf"));
    ASSERT_TRUE(GravarPdf(Exemplo(2 * LinhasPorPagina()), arquivo));
    QFile pdf(arquivo);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_EQ(PaginasNoPdf(bytes), 2);

    // A folder that does not exist: false, and no file left behind.
    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe/relatorio.pdf"));
    EXPECT_FALSE(GravarPdf(Exemplo(1), semPasta));
    EXPECT_FALSE(QFile::exists(semPasta));
}

} // namespace
