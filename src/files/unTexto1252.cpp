#include "unTexto1252.h"

#include <QSaveFile>
#include <QStringView>
#include <array>

namespace
{

// The characters of bytes 0x80-0x9F.
constexpr std::array<char16_t, 32> kFaixa80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr bool NaFaixa80(unsigned byte)
{
    return byte >= 0x80 && byte <= 0x9F;
}

// The byte of a code point, or -1 when the code page has none.
int Byte(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<int>(c);
    for (std::size_t i = 0; i < kFaixa80.size(); ++i)
        if (kFaixa80[i] == c)
            return static_cast<int>(0x80 + i);
    return -1;
}

} // namespace

QString Texto1252::Decodificar(const QByteArray &bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar *destino = texto.data();
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *destino++ = NaFaixa80(byte) ? QChar(kFaixa80[byte - 0x80]) : QChar(byte);
    }
    return texto;
}

QByteArray Texto1252::Codificar(const QString &texto, bool *completo)
{
    QByteArray bytes;
    bytes.reserve(texto.size());
    bool tudo = true;
    for (const char32_t c : QStringView(texto).toUcs4()) {
        const int byte = Byte(c);
        if (byte < 0)
            tudo = false;
        bytes.append(byte < 0 ? '?' : static_cast<char>(byte));
    }
    if (completo)
        *completo = tudo;
    return bytes;
}

QStringList Texto1252::DividirLinhas(const QString &texto)
{
    QStringList linhas = texto.split(QLatin1Char('\n'));
    // The ending of the last line does not start another one.
    if (linhas.last().isEmpty())
        linhas.removeLast();
    for (QString &linha : linhas)
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
    return linhas;
}

bool Texto1252::GravarLinhas(const QString &caminho, const QStringList &linhas)
{
    QByteArray conteudo;
    for (const QString &linha : linhas) {
        if (linha.contains(QLatin1Char('\n')) || linha.contains(QLatin1Char('\r')))
            return false;
        bool completo = false;
        conteudo += Codificar(linha, &completo);
        if (!completo)
            return false;
        conteudo += "\r\n";
    }
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        return false;
    if (arquivo.write(conteudo) != conteudo.size())
        return false; // the unsaved file is discarded with the object
    return arquivo.commit();
}
