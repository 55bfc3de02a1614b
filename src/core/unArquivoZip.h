#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// Zip archives of the program: the backup, the index package. Archives are written with AES-256
// under a password and read with AES or the traditional zip encryption. Names inside an archive
// are reduced to their base name; an entry whose name leads out of its folder (an absolute path, a
// ".." step) or that is a symbolic link refuses the whole archive, as does one that expands
// beyond the limits, checked against the sizes the archive states before anything is read and
// again while it is read.
namespace ArquivoZip
{

// The uncompressed bytes an archive may hold: in one entry, and in all.
struct TLimites {
    qint64 entrada = qint64(1) << 30;
    qint64 total = qint64(2) << 30;
};

struct TEntrada {
    QString nome;        // base name
    QByteArray conteudo; // empty when only listed
    QDateTime gravadoEm; // the stored modification time
};

// Writes the files into a new archive at destino. The archive is made under a temporary name
// beside destino and renamed when complete, so a failure never leaves a partial archive under
// the chosen name (nor removes an older one). An empty error on success.
QString Compactar(const QString &destino, const QStringList &arquivos, const QString &senha);

// Reads every file entry of the archive (folders are skipped). With a password, an entry stored
// without encryption is refused as a wrong password is. An empty error on success.
QString Ler(const QString &origem, const QString &senha, QVector<TEntrada> &entradas, bool comConteudo = true,
            const TLimites &limites = {});

// Reads one entry, found by its base name; an empty error on success, "" content when missing.
QString LerEntrada(const QString &origem, const QString &senha, const QString &nome, QByteArray &conteudo,
                   const TLimites &limites = {});

// Extracts every file entry into the folder, by base name, one entry at a time (never the whole
// archive in memory); the names written, in archive order. Nothing is written when the archive is
// refused before reading; a failure while reading leaves the entries already written, named.
QString Extrair(const QString &origem, const QString &senha, const QString &pasta, QStringList *nomes = nullptr,
                const TLimites &limites = {});

} // namespace ArquivoZip
