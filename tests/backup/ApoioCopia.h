#pragma once

// Archives for the restore tests: the register exported by the program, then changed as a case
// needs, and zipped as a backup is.
#include "unArquivoZip.h"
#include "unCopiaSeguranca.h"
#include "unTBackup.h"

#include <QDir>
#include <QFile>

namespace ApoioCopia
{

// Every file of the folder into one archive under the backup password (or none); an empty error
// on success.
inline QString Compactar(const QString &pasta, const QString &destino,
                         const QString &senha = QString::fromLatin1(CopiaSeguranca::SenhaArquivo))
{
    QStringList arquivos;
    for (const QString &nome : QDir(pasta).entryList(QDir::Files))
        arquivos << QDir(pasta).filePath(nome);
    return ArquivoZip::Compactar(destino, arquivos, senha);
}

// The whole register exported into pasta (created) with the given version line, and zipped into
// destino; false when a step failed.
inline bool CopiaDeOutraVersao(const QString &pasta, const QString &destino,
                               const QByteArray &versao = "0.9.0  - 01/01/2019\n")
{
    QDir().mkpath(pasta);
    if (!TBackup().ExportarTabelas(pasta))
        return false;
    QFile arquivo(QDir(pasta).filePath(TBackup::NomeArquivoVersao()));
    if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(versao) != versao.size())
        return false;
    arquivo.close();
    return Compactar(pasta, destino).isEmpty();
}

} // namespace ApoioCopia
