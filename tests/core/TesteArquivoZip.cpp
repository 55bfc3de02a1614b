// Zip archives: written with AES under a password, read back with it or with the traditional
// encryption, never a partial archive under the chosen name, never an entry outside its folder.
#include "unArquivoZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <zip.h>

namespace
{

void Escrever(const QString &caminho, const QByteArray &conteudo)
{
    // A fatal assertion inside a void helper returns only from the helper, so the calling test
    // carries on after a failed open.
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

QByteArray Ler(const QString &caminho)
{
    QFile arquivo(caminho);
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to
    // empty content.
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

// An archive written by another program: entry names as given, with the chosen encryption.
void CriarArquivoExterno(const QString &caminho, const QList<QPair<QByteArray, QByteArray>> &entradas,
                         zip_uint16_t metodo, const char *senha)
{
    int erro = 0;
    // `ZIP_TRUNCATE` replaces an existing archive. The looping tests depend on this when they
    // rebuild the same file for each case.
    zip_t *zip = zip_open(QFile::encodeName(caminho).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    ASSERT_NE(zip, nullptr);
    for (const auto &[nome, conteudo] : entradas) {
        // With a free flag of 0, libzip does not take ownership of the buffer and reads it only
        // when `zip_close` runs. The QByteArrays in `entradas` outlive that call.
        zip_source_t *fonte =
            zip_source_buffer(zip, conteudo.constData(), static_cast<zip_uint64_t>(conteudo.size()), 0);
        // Names are passed exactly as given, including `..`, backslashes, absolute paths and a
        // newline, so that the reader under test meets them unchanged.
        const zip_int64_t indice = zip_file_add(zip, nome.constData(), fonte, ZIP_FL_OVERWRITE);
        ASSERT_GE(indice, 0);
        if (metodo != ZIP_EM_NONE) {
            // Encryption is set for each entry after it is added. `ZIP_EM_NONE` skips the call and
            // leaves the entries in plain form.
            ASSERT_EQ(zip_file_set_encryption(zip, static_cast<zip_uint64_t>(indice), metodo, senha), 0);
        }
    }
    // The archive is only written when `zip_close` runs, so a non-zero result means no usable file
    // exists.
    ASSERT_EQ(zip_close(zip), 0);
}

class ArquivoZipTeste : public ::testing::Test
{
protected:
    QString Caminho(const QString &nome) const { return QDir(m_pasta.path()).filePath(nome); }
    // Each test gets a fresh temporary folder, which is removed when the fixture is destroyed.
    QTemporaryDir m_pasta;
};

TEST_F(ArquivoZipTeste, IdaEVoltaComSenha)
{
    Escrever(Caminho("a.txt"), "INSERT INTO T (A) VALUES ('ação');\n");
    // The 200,000-byte entry adds a second, larger entry next to the short text with accented
    // characters.
    Escrever(Caminho("b.txt"), QByteArray(200000, 'x'));
    ASSERT_EQ(ArquivoZip::Compactar(Caminho("copia.zip"), {Caminho("a.txt"), Caminho("b.txt")}, "segredo"), QString());

    QVector<ArquivoZip::TEntrada> entradas;
    ASSERT_EQ(ArquivoZip::Ler(Caminho("copia.zip"), "segredo", entradas), QString());
    ASSERT_EQ(entradas.size(), 2);
    // Entries come back in the order they were given, under their base names.
    EXPECT_EQ(entradas[0].nome, QStringLiteral("a.txt"));
    EXPECT_EQ(entradas[0].conteudo, Ler(Caminho("a.txt")));
    EXPECT_EQ(entradas[1].conteudo, QByteArray(200000, 'x'));

    // `entradas` is reused here. Only the returned error is checked, and it is non-empty for both
    // a wrong password and no password.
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
    // No leftover file matching `*.parcial*` may stay in the folder after the failure.
    EXPECT_EQ(QDir(m_pasta.path()).entryList({"*.parcial*"}, QDir::Files), QStringList());
}

TEST_F(ArquivoZipTeste, EntradasComPastaSaoExtraidasPeloNomeBase)
{
    // A forward slash and a backslash both count as folder separators. The directory entry
    // `pasta/` produces no file and no name.
    CriarArquivoExterno(Caminho("x.zip"), {{"a/fora.txt", "1"}, {"sub\\dentro.txt", "2"}, {"pasta/", ""}}, ZIP_EM_NONE,
                        nullptr);
    QDir().mkpath(Caminho("destino"));
    QStringList nomes;
    ASSERT_EQ(ArquivoZip::Extrair(Caminho("x.zip"), QString(), Caminho("destino"), &nomes), QString());
    EXPECT_EQ(nomes, (QStringList{"fora.txt", "dentro.txt"}));
    EXPECT_EQ(Ler(Caminho("destino/fora.txt")), QByteArray("1"));
    // Nothing is written in the parent of the destination folder.
    EXPECT_FALSE(QFile::exists(Caminho("fora.txt")));
}

// Sets the Unix file type and permissions of an entry, as an archiver does for a symbolic link.
void MarcarComoLink(const QString &caminho, const char *nome)
{
    int erro = 0;
    // A flags value of 0 opens the existing archive for changes, without truncating it.
    zip_t *zip = zip_open(QFile::encodeName(caminho).constData(), 0, &erro);
    ASSERT_NE(zip, nullptr);
    const zip_int64_t indice = zip_name_locate(zip, nome, 0);
    ASSERT_GE(indice, 0);
    ASSERT_EQ(
        zip_file_set_external_attributes(zip, zip_uint64_t(indice), 0, ZIP_OPSYS_UNIX, zip_uint32_t(0120777) << 16), 0);
    ASSERT_EQ(zip_close(zip), 0);
}

// Names that lead out of the folder, or a link: the whole archive is refused with the entry named,
// and nothing is written in the folder or beside it.
TEST_F(ArquivoZipTeste, CaminhoParaForaOuLinkRecusaOArquivo)
{
    struct TCaso {
        const char *nome;
        QByteArray entrada;
        bool link;
    };
    const TCaso casos[] = {
        {"sobe uma pasta", "../fora.txt", false},
        {"sobe duas pastas", "../../fora.txt", false},
        {"sobe no meio", "a/../../fora.txt", false},
        {"barra invertida", "..\\fora.txt", false},
        {"barra invertida no meio", "a\\..\\..\\fora.txt", false},
        {"absoluto", "/tmp/fora.txt", false},
        {"unidade de disco", "C:\\fora.txt", false},
        {"nova linha no nome", "fora\n.txt", false},
        {"link simbólico", "fora.txt", true},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = Caminho("x.zip");
        // The harmless `antes.txt` comes before the bad entry. An empty destination then shows
        // that the whole archive is checked before any entry is written.
        CriarArquivoExterno(arquivo, {{"antes.txt", "0"}, {caso.entrada, "/etc/passwd"}}, ZIP_EM_NONE, nullptr);
        if (caso.link)
            MarcarComoLink(arquivo, caso.entrada.constData());
        QDir(Caminho("destino")).removeRecursively();
        // Extraction targets `destino/sub`, so an escape of one level would land in `destino`,
        // which must still hold only `sub`.
        QDir().mkpath(Caminho("destino/sub"));
        QStringList nomes;
        const QString erro = ArquivoZip::Extrair(arquivo, QString(), Caminho("destino/sub"), &nomes);
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_TRUE(nomes.isEmpty());
        EXPECT_EQ(QDir(Caminho("destino")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
                  QStringList{"sub"});
        EXPECT_TRUE(QDir(Caminho("destino/sub")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System));
        QVector<ArquivoZip::TEntrada> entradas;
        // Reading into memory refuses the same archive and leaves the entry list empty.
        EXPECT_FALSE(ArquivoZip::Ler(arquivo, QString(), entradas).isEmpty());
        EXPECT_TRUE(entradas.isEmpty());
    }
}

// Rewrites the uncompressed size an archive states for its entries (local header and central
// directory), as a hostile archive may.
void DeclararTamanho(const QString &caminho, quint32 tamanho)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
    QByteArray bytes = arquivo.readAll();
    const auto escrever = [&](const QByteArray &assinatura, int deslocamento) {
        // Every occurrence of the signature is patched, and the search resumes past each match.
        // The size is written as four bytes, lowest byte first.
        for (qsizetype i = bytes.indexOf(assinatura); i >= 0; i = bytes.indexOf(assinatura, i + 4))
            for (int b = 0; b < 4; ++b)
                bytes[i + deslocamento + b] = char((tamanho >> (8 * b)) & 0xFF);
    };
    // In the zip format, the local file header stores the uncompressed size at offset 22 and the
    // central directory record stores it at offset 24.
    escrever(QByteArray("PK\x03\x04", 4), 22);
    escrever(QByteArray("PK\x01\x02", 4), 24);
    arquivo.seek(0);
    // The bytes are written back over the same file from its start, and the length does not
    // change.
    arquivo.write(bytes);
}

// Archives that expand beyond the limits: a few kilobytes of deflated zeros. The sizes the archive
// states are checked before anything is read, and what is read is counted whatever they say.
TEST_F(ArquivoZipTeste, BombaDeDescompressaoRecusadaSemGravarNada)
{
    // These limits are 1,048,576 bytes per entry and 2,097,152 bytes in total. A single 1 MiB
    // entry is accepted, and one more byte is refused.
    const ArquivoZip::TLimites limites{qint64(1) << 20, qint64(2) << 20};
    const QByteArray megabyte(1 << 20, '\0');
    struct TCaso {
        const char *nome;
        QList<QPair<QByteArray, QByteArray>> entradas;
        qint64 tamanhoDeclarado; // -1: as written
        ArquivoZip::TLimites limites;
        bool aceito;
    };
    const TCaso casos[] = {
        {"no limite da entrada", {{"a.txt", megabyte}}, -1, limites, true},
        {"entrada um byte além", {{"a.txt", megabyte + "x"}}, -1, limites, false},
        {"entrada de 8 MB", {{"a.txt", megabyte.repeated(8)}}, -1, limites, false},
        {"no limite do total", {{"a.txt", megabyte}, {"b.txt", megabyte}}, -1, limites, true},
        {"total além do limite", {{"a.txt", megabyte}, {"b.txt", megabyte}, {"c.txt", "x"}}, -1, limites, false},
        {"tamanho declarado menor que o real", {{"a.txt", megabyte.repeated(8)}}, 100, limites, false},
        {"3 GB declarados, limites de fábrica", {{"a.txt", "x"}}, qint64(3) << 30, ArquivoZip::TLimites{}, false},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString arquivo = Caminho("bomba.zip");
        CriarArquivoExterno(arquivo, caso.entradas, ZIP_EM_NONE, nullptr);
        // A value of -1 leaves the sizes as libzip wrote them.
        if (caso.tamanhoDeclarado >= 0)
            DeclararTamanho(arquivo, quint32(caso.tamanhoDeclarado));
        // Deflated zeros shrink so far that even the 8 MB entry stays under 64 KiB, which gives
        // the expansion these cases need.
        EXPECT_LT(QFileInfo(arquivo).size(), 64 * 1024);
        QDir(Caminho("destino")).removeRecursively();
        QDir().mkpath(Caminho("destino"));
        QStringList nomes;
        const QString erro = ArquivoZip::Extrair(arquivo, QString(), Caminho("destino"), &nomes, caso.limites);
        EXPECT_EQ(erro.isEmpty(), caso.aceito) << erro.toStdString();
        if (caso.aceito) {
            EXPECT_EQ(nomes.size(), caso.entradas.size());
            continue;
        }
        // Refused before reading: the stated sizes give it away. A lying size is caught while the
        // entry is read, and its half-written file is discarded.
        EXPECT_TRUE(nomes.isEmpty());
        // Hidden entries are included in the check, so no partly written file of any kind may
        // remain.
        EXPECT_TRUE(QDir(Caminho("destino")).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
        QVector<ArquivoZip::TEntrada> entradas;
        // The in-memory reader must also refuse these archives under the same limits.
        EXPECT_FALSE(ArquivoZip::Ler(arquivo, QString(), entradas, true, caso.limites).isEmpty());
    }
}

} // namespace
