// Windows-1252 text of the exchange files: every byte one character, characters the code page
// lacks reported, lines written with CR LF and atomically.
#include "unTexto1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

QByteArray TodosOsBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

QByteArray Ler(const QString &caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray("<sem arquivo>");
}

TEST(Texto1252, CadaByteEUmCaractereEVoltaAoMesmoByte)
{
    const QByteArray bytes = TodosOsBytes();
    const QString texto = Texto1252::Decodificar(bytes);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(texto.at(0x80), QChar(0x20AC)); // euro sign
    EXPECT_EQ(texto.at(0x9C), QChar(0x0153)); // oe ligature
    EXPECT_EQ(texto.at(0xC7), QChar(0x00C7)); // C cedilla
    EXPECT_EQ(texto.at(0xE3), QChar(0x00E3)); // a tilde
    // The five bytes the code page leaves undefined stand for the control character of the same
    // number: kept, never dropped nor taken for another letter, and refused where text is checked.
    for (const int indefinido : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(texto.at(indefinido), QChar(indefinido)) << indefinido;
    bool completo = false;
    EXPECT_EQ(Texto1252::Codificar(texto, &completo), bytes);
    EXPECT_TRUE(completo);
}

TEST(Texto1252, DecodificaComoOConversorDoSistemaQuandoHaUm)
{
    QStringDecoder sistema("windows-1252");
    if (!sistema.isValid())
        GTEST_SKIP() << "sem conversor windows-1252 no sistema";
    const QByteArray bytes = TodosOsBytes();
    const QString esperado = sistema(bytes);
    const QString nosso = Texto1252::Decodificar(bytes);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(nosso.at(b), esperado.at(b)) << "byte " << b;
}

TEST(Texto1252, CaractereForaDoCodigoViraInterrogacaoEAvisa)
{
    struct TCaso {
        QString texto;
        QByteArray bytes;
        bool completo;
    };
    const TCaso casos[] = {
        {QStringLiteral("AÇÃO ÉÊ €"), QByteArray("A\xC7\xC3O \xC9\xCA \x80"), true},
        {QStringLiteral("A\u4E2DB"), QByteArray("A?B"), false},
        {QStringLiteral("A") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("B"), QByteArray("A?B"), false},
        {QStringLiteral("A\u0085B"), QByteArray("A?B"), false}, // a control character the code page puts elsewhere
        {QString(), QByteArray(), true},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.texto.toStdString());
        bool completo = !caso.completo;
        EXPECT_EQ(Texto1252::Codificar(caso.texto, &completo), caso.bytes);
        EXPECT_EQ(completo, caso.completo);
    }
}

TEST(Texto1252, GravaLinhasComCrLfOuNadaGrava)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = pasta.filePath(QStringLiteral("saida.txt"));

    ASSERT_TRUE(Texto1252::GravarLinhas(caminho, {QStringLiteral("AÇÃO"), QString(), QStringLiteral("FIM")}));
    const QByteArray gravado("A\xC7\xC3O\r\n\r\nFIM\r\n");
    EXPECT_EQ(Ler(caminho), gravado);

    const QStringList recusadas[] = {
        {QStringLiteral("NOVA"), QStringLiteral("NOME \u4E2D")},
        {QStringLiteral("DUAS\nLINHAS")},
        {QStringLiteral("RETORNO\r")},
    };
    for (const QStringList &linhas : recusadas) {
        SCOPED_TRACE(linhas.join(QLatin1Char('|')).toStdString());
        EXPECT_FALSE(Texto1252::GravarLinhas(caminho, linhas));
        EXPECT_EQ(Ler(caminho), gravado);
    }
    EXPECT_FALSE(Texto1252::GravarLinhas(pasta.filePath(QStringLiteral("nao/existe.txt")), {QStringLiteral("A")}));
}

} // namespace
