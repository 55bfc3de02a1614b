// Zip archives: written with AES under a password, read back with it or with the traditional
// encryption, never a partial archive under the chosen name, never an entry outside its folder.
#include "unArquivoZip.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace
{

void Escrever(const QString &caminho, const QByteArray &conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

QByteArray Ler(const QString &caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// An archive written by another program: entry names as given, with the chosen encryption.
void CriarArquivoExterno(const QString &caminho, const QList<QPair<QByteArray, QByteArray>> &entradas,
                         zip_uint16_t metodo, const char *senha)
{
    int erro = 0;
    zip_t *zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(zip, nullptr);
    for (const auto &[nome, conteudo] : entradas) {
        zip_source_t *fonte =
            zip_source_buffer(zip, conteudo.constData(), static_cast<zip_uint64_t>(conteudo.size()), 0);
        const zip_int64_t indice = zip_file_add(zip, nome.constData(), fonte, ZIP_FL_OVERWRITE);
        ASSERT_GE(indice, 0);
        if (metodo != ZIP_EM_NONE) {
            ASSERT_EQ(zip_file_set_encryption(zip, static_cast<zip_uint64_t>(indice), metodo, senha), 0);
        }
    }
    ASSERT_EQ(zip_close(zip), 0);
}

class ArquivoZipTeste : public ::testing::Test
{
protected:
    QString Caminho(const QString &nome) const { return QDir(m_pasta.path()).filePath(nome); }
    QTemporaryDir m_pasta;
};

TEST_F(ArquivoZipTeste, IdaEVoltaComSenha)
{
    Escrever(Caminho("a.txt"), "INSERT INTO T (A) VALUES ('ação');\n");
    Escrever(Caminho("b.txt"), QByteArray(200000, 'x'));
    ASSERT_EQ(ArquivoZip::Compactar(Caminho("copia.zip"), {Caminho("a.txt"), Caminho("b.txt")}, "segredo"), QString());

    QVector<ArquivoZip::TEntrada> entradas;
    ASSERT_EQ(ArquivoZip::Ler(Caminho("copia.zip"), "segredo", entradas), QString());
    ASSERT_EQ(entradas.size(), 2);
    EXPECT_EQ(entradas[0].nome, QStringLiteral("a.txt"));
    EXPECT_EQ(entradas[0].conteudo, Ler(Caminho("a.txt")));
    EXPECT_EQ(entradas[1].conteudo, QByteArray(200000, 'x'));

    EXPECT_NE(ArquivoZip::Ler(Caminho("copia.zip"), "errada", entradas), QString());
    EXPECT_NE(ArquivoZip::Ler(Caminho("copia.zip"), QString(), entradas), QString());
}

TEST_F(ArquivoZipTeste, LeACriptografiaTradicional)
{
    CriarArquivoExterno(Caminho("antigo.zip"), {{"VERSAO.txt", "1.3.3"}}, ZIP_EM_TRAD_PKWARE, "lumo5203");
    QVector<ArquivoZip::TEntrada> entradas;
    ASSERT_EQ(ArquivoZip::Ler(Caminho("antigo.zip"), "lumo5203", entradas), QString());
    ASSERT_EQ(entradas.size(), 1);
    EXPECT_EQ(entradas[0].conteudo, QByteArray("1.3.3"));
}

TEST_F(ArquivoZipTeste, FalhaNaoDeixaArquivoParcialNemApagaOAnterior)
{
    Escrever(Caminho("copia.zip"), "cópia anterior");
    Escrever(Caminho("a.txt"), "a");
    EXPECT_NE(ArquivoZip::Compactar(Caminho("copia.zip"), {Caminho("a.txt"), Caminho("nao-existe.txt")}, "s"),
              QString());
    EXPECT_EQ(Ler(Caminho("copia.zip")), QByteArray("cópia anterior"));
    EXPECT_EQ(QDir(m_pasta.path()).entryList({"*.parcial*"}, QDir::Files), QStringList());
}

TEST_F(ArquivoZipTeste, EntradasComPastaSaoExtraidasPeloNomeBase)
{
    CriarArquivoExterno(Caminho("x.zip"), {{"../../fora.txt", "1"}, {"sub\\dentro.txt", "2"}, {"pasta/", ""}},
                        ZIP_EM_NONE, nullptr);
    QDir().mkpath(Caminho("destino"));
    QStringList nomes;
    ASSERT_EQ(ArquivoZip::Extrair(Caminho("x.zip"), QString(), Caminho("destino"), &nomes), QString());
    EXPECT_EQ(nomes, (QStringList{"fora.txt", "dentro.txt"}));
    EXPECT_EQ(Ler(Caminho("destino/fora.txt")), QByteArray("1"));
    EXPECT_FALSE(QFile::exists(Caminho("fora.txt")));
}

} // namespace
