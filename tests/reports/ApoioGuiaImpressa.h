#pragma once

// A closed small collection whose employer guide is printed, and the tools that read a printed
// PDF back as a bank would: its text, a part of a page as an image, the barcodes found in that
// image, and the widths of the bars across it.
#include "../files/ApoioFechamento.h"

#include "unUtilitarios.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace ApoioGuiaImpressa
{

// The resolution the pages are read back at: a narrow bar of 0.254 mm is three pixels.
inline constexpr int Dpi = 300;

// Runs a tool; its standard output, empty when it failed.
inline QString Rodar(const QString &programa, const QStringList &argumentos)
{
    QProcess processo;
    processo.start(programa, argumentos);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        return QString();
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The text of a PDF file, laid out as on the page.
inline QString TextoPdf(const QString &pdf)
{
    return Rodar(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// The upper (company copy) or lower (bank copy) half of a page as an image.
inline QImage MetadePagina(const QString &pdf, int pagina, bool inferior)
{
    // A4 at the resolution: 2480 x 3508 pixels; the copies meet at the middle of the page.
    const int altura = 3508 / 2;
    const QString base = QFileInfo(pdf).absolutePath() + QStringLiteral("/pagina%1%2").arg(pagina).arg(inferior);
    Rodar(QStringLiteral("pdftoppm"),
          {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-f"), QString::number(pagina),
           QStringLiteral("-l"), QString::number(pagina), QStringLiteral("-x"), QStringLiteral("0"),
           QStringLiteral("-y"), QString::number(inferior ? altura : 0), QStringLiteral("-W"), QStringLiteral("2480"),
           QStringLiteral("-H"), QString::number(altura), QStringLiteral("-gray"), QStringLiteral("-png"),
           QStringLiteral("-singlefile"), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

inline bool TemZbar()
{
    return !QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty();
}

// Why a barcode check cannot run: the reader is part of the test machine's set-up, not optional.
inline constexpr const char *SemZbar =
    "zbarimg (zbar-tools) não está instalado: rode scripts/install-deps.sh para ler os códigos de barras";

// The Interleaved 2 of 5 symbols zbar finds in the image, one text each.
inline QStringList Decodificar(const QImage &imagem, const QString &pasta)
{
    const QString arquivo = QDir(pasta).filePath(QStringLiteral("leitura.png"));
    if (!imagem.save(arquivo))
        return {};
    return Rodar(QStringLiteral("zbarimg"),
                 {QStringLiteral("--quiet"), QStringLiteral("--raw"), QStringLiteral("--set"),
                  QStringLiteral("*.enable=0"), QStringLiteral("--set"), QStringLiteral("i25.enable=1"), arquivo})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The bars crossed by the image row with the most of them: each bar's width and the blank before
// the first and after the last, in pixels.
struct TLeituraBarras {
    QList<int> barras;
    int margemEsquerda = 0;
    int margemDireita = 0;

    // The mean width of the wide bars over that of the narrow ones, the two told apart by the
    // midpoint of the narrowest and the widest.
    double Razao() const
    {
        if (barras.isEmpty())
            return 0;
        const auto [menor, maior] = std::minmax_element(barras.cbegin(), barras.cend());
        const double meio = (*menor + *maior) / 2.0;
        double estreitas = 0, largas = 0;
        int nEstreitas = 0, nLargas = 0;
        for (const int b : barras)
            (b < meio ? (estreitas += b, ++nEstreitas) : (largas += b, ++nLargas));
        return nEstreitas && nLargas ? (largas / nLargas) / (estreitas / nEstreitas) : 0;
    }
    double Estreita() const { return barras.isEmpty() ? 0 : *std::min_element(barras.cbegin(), barras.cend()); }
};

// One image row read across: the dark runs of the barcode, the longest group of runs whose gaps
// stay under a few narrow bars (the boxes' lines beside it stand apart), and its blanks.
inline TLeituraBarras LerLinha(const QImage &imagem, int y)
{
    const auto escuro = [&imagem, y](int x) { return qGray(imagem.pixel(x, y)) < 128; };
    QList<QPair<int, int>> corridas; // start, width
    for (int x = 0; x < imagem.width();) {
        int fim = x;
        while (fim < imagem.width() && escuro(fim))
            ++fim;
        if (fim > x)
            corridas.append({x, fim - x});
        x = fim + 1;
    }
    if (corridas.isEmpty())
        return {};
    int estreita = corridas.first().second;
    for (const auto &c : corridas)
        estreita = qMin(estreita, c.second);
    // Groups split where the gap is wider than eight narrow bars.
    qsizetype melhor = 0, tamanho = 0;
    for (qsizetype i = 0; i < corridas.size();) {
        qsizetype j = i + 1;
        while (j < corridas.size() &&
               corridas[j].first - (corridas[j - 1].first + corridas[j - 1].second) <= 8 * estreita)
            ++j;
        if (j - i > tamanho) {
            melhor = i;
            tamanho = j - i;
        }
        i = j;
    }
    TLeituraBarras linha;
    for (qsizetype i = melhor; i < melhor + tamanho; ++i)
        linha.barras << corridas[i].second;
    const auto &primeira = corridas[melhor];
    const auto &ultima = corridas[melhor + tamanho - 1];
    linha.margemEsquerda =
        melhor > 0 ? primeira.first - (corridas[melhor - 1].first + corridas[melhor - 1].second) : primeira.first;
    const int fimUltima = ultima.first + ultima.second;
    linha.margemDireita = melhor + tamanho < corridas.size() ? corridas[melhor + tamanho].first - fimUltima
                                                             : static_cast<int>(imagem.width()) - fimUltima;
    return linha;
}

// The bars of the barcode in the image: the rows that repeat the same runs the longest (text is
// never as tall as the bars), read at the middle of that stretch.
inline TLeituraBarras LerBarras(const QImage &imagem)
{
    int melhorInicio = 0, melhorAltura = 0;
    int inicio = 0;
    QList<int> anterior;
    for (int y = 0; y <= imagem.height(); ++y) {
        const QList<int> atual = y < imagem.height() ? LerLinha(imagem, y).barras : QList<int>();
        if (atual == anterior && atual.size() >= 20)
            continue;
        if (anterior.size() >= 20 && y - inicio > melhorAltura) {
            melhorAltura = y - inicio;
            melhorInicio = inicio;
        }
        anterior = atual;
        inicio = y;
    }
    return melhorAltura > 0 ? LerLinha(imagem, melhorInicio + melhorAltura / 2) : TLeituraBarras{};
}

// A collection of one bond closed: its file, its guide's stored typed line and barcode.
class TTesteGuiaFechada : public TTesteFechamento
{
protected:
    void SetUp() override
    {
        TTesteFechamento::SetUp();
        TGeracaoRescisorio geracao;
        ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
        identificador = geracao.Identificador;
        linha = Valor(QStringLiteral("CO_BARRAS"), QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")).trimmed();
        ASSERT_EQ(linha.size(), 48);
        codigo = TUtilitarios::RemoverDigitosLinha(linha);
    }

    QString identificador;
    QString linha;  // the stored typed line, 48 digits
    QString codigo; // its barcode, 44 digits
};

} // namespace ApoioGuiaImpressa
