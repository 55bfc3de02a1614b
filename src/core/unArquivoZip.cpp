#include "unArquivoZip.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/stat.h>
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

QString NomeBase(const char *nome)
{
    QString texto = QString::fromUtf8(nome);
    texto.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return texto.section(QLatin1Char('/'), -1);
}

// Why an entry's stored name may not be extracted, even by its base name: it names a place outside
// the folder, or holds a character no file name should.
QString NomeRecusado(const char *nome)
{
    QString caminho = QString::fromUtf8(nome);
    caminho.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const bool unidade = caminho.size() >= 2 && caminho[1] == QLatin1Char(':') && caminho[0].isLetter();
    if (caminho.startsWith(QLatin1Char('/')) || unidade)
        return QStringLiteral("caminho absoluto no arquivo compactado");
    if (caminho.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("caminho fora da pasta no arquivo compactado");
    for (const QChar c : caminho)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("caractere de controle no nome");
    return QString();
}

bool EhLink(zip_t *zip, zip_uint64_t indice)
{
    zip_uint8_t sistema = 0;
    zip_uint32_t atributos = 0;
    if (zip_file_get_external_attributes(zip, indice, 0, &sistema, &atributos) != 0)
        return false;
    return sistema == ZIP_OPSYS_UNIX && ((atributos >> 16) & S_IFMT) == S_IFLNK;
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

// One file entry to read: its index, base name and stated size.
struct TItem {
    zip_uint64_t indice;
    TEntrada entrada;
    zip_uint64_t tamanho;
};

using TGravar = std::function<bool(const char *, qint64)>;

// The file entries whose base names pass the filter, checked before any is read: names, links,
// encryption, and the sizes the archive states against the limits.
QString Listar(zip_t *zip, const QString &senha, const TLimites &limites,
               const std::function<bool(const QString &)> &filtro, QVector<TItem> &itens)
{
    const zip_int64_t quantidade = zip_get_num_entries(zip, 0);
    zip_uint64_t total = 0;
    for (zip_int64_t i = 0; i < quantidade; ++i) {
        const auto indice = static_cast<zip_uint64_t>(i);
        zip_stat_t estado;
        if (zip_stat_index(zip, indice, 0, &estado) < 0)
            return QString::fromUtf8(zip_strerror(zip));
        if (const QString recusa = NomeRecusado(estado.name); !recusa.isEmpty())
            return QString::fromUtf8(estado.name) + QStringLiteral(": ") + recusa;
        const QString nome = NomeBase(estado.name);
        if (nome.isEmpty() || nome == QStringLiteral("."))
            continue; // a folder entry
        if (EhLink(zip, indice))
            return nome + QStringLiteral(": link simbólico no arquivo compactado");
        if (filtro && !filtro(nome))
            continue;
        // An archive that must be read with a password holds nothing in the clear: an entry
        // without encryption was not written by the one who knows it.
        if (!senha.isEmpty() &&
            (!(estado.valid & ZIP_STAT_ENCRYPTION_METHOD) || estado.encryption_method == ZIP_EM_NONE))
            return nome + QStringLiteral(": entrada sem senha");
        const zip_uint64_t tamanho = (estado.valid & ZIP_STAT_SIZE) ? estado.size : 0;
        total += tamanho;
        if (tamanho > static_cast<zip_uint64_t>(limites.entrada) || total > static_cast<zip_uint64_t>(limites.total))
            return nome + QStringLiteral(": conteúdo grande demais");
        TEntrada entrada;
        entrada.nome = nome;
        if (estado.valid & ZIP_STAT_MTIME)
            entrada.gravadoEm = QDateTime::fromSecsSinceEpoch(estado.mtime);
        itens.push_back({indice, std::move(entrada), tamanho});
    }
    return QString();
}

// Reads one entry in blocks into gravar, stopping at the entry's limit and at what remains of the
// archive's, whatever size the archive stated; what was read is taken from the remainder.
QString LerConteudo(zip_t *zip, const TItem &item, qint64 limiteEntrada, qint64 &restante, const TGravar &gravar)
{
    const qint64 limite = qMin(limiteEntrada, restante);
    const QString &nome = item.entrada.nome;
    zip_file_t *arquivo = zip_fopen_index(zip, item.indice, 0);
    if (!arquivo)
        return nome + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(zip));
    const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> fechar(arquivo, zip_fclose);
    char bloco[65536];
    zip_int64_t lidos = 0;
    qint64 total = 0;
    while ((lidos = zip_fread(arquivo, bloco, sizeof bloco)) > 0) {
        total += lidos;
        if (total > limite)
            return nome + QStringLiteral(": conteúdo grande demais");
        if (!gravar(bloco, static_cast<qint64>(lidos)))
            return nome + QStringLiteral(": não foi possível gravar");
    }
    restante -= total;
    if (lidos < 0)
        return nome + QStringLiteral(": ") + QString::fromUtf8(zip_file_strerror(arquivo));
    return QString();
}

// Opens the archive, checks its entries, and hands each one that passes the filter to ler with what
// remains of the archive's allowance.
QString Percorrer(const QString &origem, const QString &senha, const TLimites &limites,
                  const std::function<bool(const QString &)> &filtro,
                  const std::function<QString(zip_t *, const TItem &, qint64 &)> &ler)
{
    int codigo = 0;
    TZip zip(zip_open(QFile::encodeName(origem).constData(), ZIP_RDONLY, &codigo));
    if (!zip)
        return TextoErroZip(codigo);
    const QByteArray senhaBytes = senha.toUtf8();
    if (!senha.isEmpty())
        zip_set_default_password(zip.get(), senhaBytes.constData());
    QVector<TItem> itens;
    if (const QString erro = Listar(zip.get(), senha, limites, filtro, itens); !erro.isEmpty())
        return erro;
    qint64 restante = limites.total;
    for (const TItem &item : std::as_const(itens))
        if (const QString erro = ler(zip.get(), item, restante); !erro.isEmpty())
            return erro;
    return QString();
}

// Every file entry whose base name passes the filter, with its content when asked.
QString LerEntradas(const QString &origem, const QString &senha, QVector<TEntrada> &entradas, bool comConteudo,
                    const TLimites &limites, const std::function<bool(const QString &)> &filtro)
{
    entradas.clear();
    return Percorrer(origem, senha, limites, filtro, [&](zip_t *zip, const TItem &item, qint64 &restante) {
        TEntrada entrada = item.entrada;
        if (comConteudo) {
            entrada.conteudo.reserve(static_cast<qsizetype>(qMin<zip_uint64_t>(item.tamanho, 64u << 20)));
            const QString erro =
                LerConteudo(zip, item, limites.entrada, restante, [&](const char *dados, qint64 tamanho) {
                    entrada.conteudo.append(dados, static_cast<qsizetype>(tamanho));
                    return true;
                });
            if (!erro.isEmpty())
                return erro;
        }
        entradas.push_back(std::move(entrada));
        return QString();
    });
}

} // namespace

QString Ler(const QString &origem, const QString &senha, QVector<TEntrada> &entradas, bool comConteudo,
            const TLimites &limites)
{
    return LerEntradas(origem, senha, entradas, comConteudo, limites, {});
}

QString LerEntrada(const QString &origem, const QString &senha, const QString &nome, QByteArray &conteudo,
                   const TLimites &limites)
{
    conteudo.clear();
    QVector<TEntrada> entradas;
    const QString erro = LerEntradas(origem, senha, entradas, true, limites,
                                     [&](const QString &candidato) { return candidato == nome; });
    if (erro.isEmpty() && !entradas.isEmpty())
        conteudo = entradas.first().conteudo;
    return erro;
}

QString Extrair(const QString &origem, const QString &senha, const QString &pasta, QStringList *nomes,
                const TLimites &limites)
{
    if (nomes)
        nomes->clear();
    return Percorrer(origem, senha, limites, {}, [&](zip_t *zip, const TItem &item, qint64 &restante) {
        const QString &nome = item.entrada.nome;
        QSaveFile arquivo(QDir(pasta).filePath(nome));
        if (!arquivo.open(QIODevice::WriteOnly))
            return nome + QStringLiteral(": ") + arquivo.errorString();
        const QString erro = LerConteudo(zip, item, limites.entrada, restante, [&](const char *dados, qint64 tamanho) {
            return arquivo.write(dados, tamanho) == tamanho;
        });
        if (!erro.isEmpty())
            return erro; // the unsaved file is discarded with the object
        if (!arquivo.commit())
            return nome + QStringLiteral(": ") + arquivo.errorString();
        if (nomes)
            *nomes << nome;
        return QString();
    });
}

} // namespace ArquivoZip
