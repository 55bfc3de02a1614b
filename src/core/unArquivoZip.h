#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

// Zip archives of the program: the backup, the index package. Archives are written with AES-256
// under a password and read with AES or the traditional zip encryption. Names inside an archive
// are reduced to their base name, so an entry can never land outside the folder it is extracted
// into.
namespace ArquivoZip
{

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
QString Ler(const QString &origem, const QString &senha, QVector<TEntrada> &entradas, bool comConteudo = true);

// Reads one entry, found by its base name; an empty error on success, "" content when missing.
QString LerEntrada(const QString &origem, const QString &senha, const QString &nome, QByteArray &conteudo);

// Extracts every file entry into the folder, by base name; the names written, in archive order.
QString Extrair(const QString &origem, const QString &senha, const QString &pasta, QStringList *nomes = nullptr);

} // namespace ArquivoZip
