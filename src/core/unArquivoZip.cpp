#include "unArquivoZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <unistd.h>
#include <zip.h>

namespace ArquivoZip
{
namespace
{

QString TextoErroZip(int codigo)
{
    zip_error_t erro;
    zip_error_init_with_code(&erro, codigo);
    const QString texto = QString::fromUtf8(zip_error_strerror(&erro));
    zip_error_fini(&erro);
    return texto;
}

struct TFecharSemGravar {
    void operator()(zip_t *arquivo) const { zip_discard(arquivo); }
};
using TZip = std::unique_ptr<zip_t, TFecharSemGravar>;

// Flushes a file or a folder to the disk.
bool Sincronizar(const QString &caminho)
{
    const int descritor = ::open(QFile::encodeName(caminho).constData(), O_RDONLY);
    if (descritor < 0)
        return false;
    const bool ok = ::fsync(descritor) == 0;
    ::close(descritor);
    return ok;
}

// What an archive may hold in all, uncompressed: far beyond any register, short of a damaged or
// hostile archive exhausting the memory.
constexpr zip_uint64_t kLimiteConteudo = zip_uint64_t(2) << 30;

QString NomeBase(const char *nome)
{
    QString texto = QString::fromUtf8(nome);
    texto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return texto.section(QLatin1Char('/'), -1);
}

} // namespace

QString Compactar(const QString &destino, const QStringList &arquivos, const QString &senha)
{
    const QString parcial = destino + QStringLiteral(".parcial");
    QFile::remove(parcial);
    int codigo = 0;
    TZip zip(zip_open(QFile::encodeName(parcial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo));
    if (!zip)
        return TextoErroZip(codigo);
    const QByteArray senhaBytes = senha.toUtf8();
    for (const QString &arquivo : arquivos) {
        zip_source_t *fonte = zip_source_file(zip.get(), QFile::encodeName(arquivo).constData(), 0, -1);
        if (!fonte)
            return QString::fromUtf8(zip_strerror(zip.get()));
        const QByteArray nome = QFileInfo(arquivo).fileName().toUtf8();
        const zip_int64_t indice =
            zip_file_add(zip.get(), nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (indice < 0) {
            zip_source_free(fonte);
            return QString::fromUtf8(zip_strerror(zip.get()));
        }
        // The fastest deflate: the archive is written while the user waits, and text shrinks
        // almost as much as with the default level.
        if (zip_set_file_compression(zip.get(), static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, 1) < 0)
            return QString::fromUtf8(zip_strerror(zip.get()));
        if (!senha.isEmpty() && zip_file_set_encryption(zip.get(), static_cast<zip_uint64_t>(indice), ZIP_EM_AES_256,
                                                        senhaBytes.constData()) < 0)
            return QString::fromUtf8(zip_strerror(zip.get()));
    }
    if (zip_close(zip.get()) < 0) {
        const QString erro = QString::fromUtf8(zip_strerror(zip.get()));
        QFile::remove(parcial);
        return erro;
    }
    zip.release();
    // The archive reaches the disk before it takes the chosen name, and rename(2) replaces an
    // older archive of that name in one step: a power cut leaves the old archive or the new one.
    if (!Sincronizar(parcial) ||
        std::rename(QFile::encodeName(parcial).constData(), QFile::encodeName(destino).constData()) != 0) {
        QFile::remove(parcial);
        return QStringLiteral("não foi possível gravar ") + destino;
    }
    Sincronizar(QFileInfo(destino).absolutePath());
    return QString();
}

namespace
{

// Every file entry of an open archive whose base name passes the filter, with its content when
// asked.
QString LerEntradas(const QString &origem, const QString &senha, QVector<TEntrada> &entradas, bool comConteudo,
                    const std::function<bool(const QString &)> &filtro)
{
    entradas.clear();
    int codigo = 0;
    TZip zip(zip_open(QFile::encodeName(origem).constData(), ZIP_RDONLY, &codigo));
    if (!zip)
        return TextoErroZip(codigo);
    const QByteArray senhaBytes = senha.toUtf8();
    if (!senha.isEmpty())
        zip_set_default_password(zip.get(), senhaBytes.constData());
    const zip_int64_t quantidade = zip_get_num_entries(zip.get(), 0);
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < quantidade; ++i) {
        zip_stat_t estado;
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &estado) < 0)
            return QString::fromUtf8(zip_strerror(zip.get()));
        const QString nome = NomeBase(estado.name);
        if (nome.isEmpty() || nome == QStringLiteral(".") || nome == QStringLiteral(".."))
            continue; // a folder entry
        if (filtro && !filtro(nome))
            continue;
        // An archive that must be read with a password holds nothing in the clear: an entry
        // without encryption was not written by the one who knows it.
        if (!senha.isEmpty() &&
            (!(estado.valid & ZIP_STAT_ENCRYPTION_METHOD) || estado.encryption_method == ZIP_EM_NONE))
            return nome + QStringLiteral(": entrada sem senha");
        TEntrada entrada;
        entrada.nome = nome;
        if (estado.valid & ZIP_STAT_MTIME)
            entrada.gravadoEm = QDateTime::fromSecsSinceEpoch(estado.mtime);
        if (comConteudo) {
            zip_file_t *arquivo = zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0);
            if (!arquivo)
                return nome + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(zip.get()));
            QByteArray conteudo;
            if (estado.valid & ZIP_STAT_SIZE)
                conteudo.reserve(static_cast<qsizetype>(qMin<zip_uint64_t>(estado.size, 64u << 20)));
            char bloco[65536];
            zip_int64_t lidos = 0;
            while ((lidos = zip_fread(arquivo, bloco, sizeof bloco)) > 0) {
                total += static_cast<zip_uint64_t>(lidos);
                if (total > kLimiteConteudo) {
                    zip_fclose(arquivo);
                    return nome + QStringLiteral(": conteúdo grande demais");
                }
                conteudo.append(bloco, static_cast<qsizetype>(lidos));
            }
            const QString erro = lidos < 0 ? QString::fromUtf8(zip_file_strerror(arquivo)) : QString();
            zip_fclose(arquivo);
            if (!erro.isEmpty())
                return nome + QStringLiteral(": ") + erro;
            entrada.conteudo = std::move(conteudo);
        }
        entradas.push_back(std::move(entrada));
    }
    return QString();
}

} // namespace

QString Ler(const QString &origem, const QString &senha, QVector<TEntrada> &entradas, bool comConteudo)
{
    return LerEntradas(origem, senha, entradas, comConteudo, {});
}

QString LerEntrada(const QString &origem, const QString &senha, const QString &nome, QByteArray &conteudo)
{
    conteudo.clear();
    QVector<TEntrada> entradas;
    const QString erro =
        LerEntradas(origem, senha, entradas, true, [&](const QString &candidato) { return candidato == nome; });
    if (erro.isEmpty() && !entradas.isEmpty())
        conteudo = entradas.first().conteudo;
    return erro;
}

QString Extrair(const QString &origem, const QString &senha, const QString &pasta, QStringList *nomes)
{
    QVector<TEntrada> entradas;
    const QString erro = Ler(origem, senha, entradas);
    if (!erro.isEmpty())
        return erro;
    if (nomes)
        nomes->clear();
    for (const TEntrada &entrada : entradas) {
        QSaveFile arquivo(QDir(pasta).filePath(entrada.nome));
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(entrada.conteudo) != entrada.conteudo.size() ||
            !arquivo.commit())
            return entrada.nome + QStringLiteral(": ") + arquivo.errorString();
        if (nomes)
            *nomes << entrada.nome;
    }
    return QString();
}

} // namespace ArquivoZip
