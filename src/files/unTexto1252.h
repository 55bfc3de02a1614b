#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Exchange files are Windows-1252 text, one byte per character, so that a fixed-width record keeps
// its width in bytes and in characters. Qt's own converters do not name this code page on every
// machine, hence a table of our own: bytes 0x80-0x9F are the code page's characters (the five bytes
// it leaves undefined stand for the control character of the same number), every other byte is its
// Latin-1 character.
namespace Texto1252
{

QString Decodificar(const QByteArray &bytes);

// One byte per character (a character outside the BMP counts as one). A character the code page
// cannot hold becomes '?' and clears *completo, so a caller can refuse the text instead of
// writing a changed one.
QByteArray Codificar(const QString &texto, bool *completo = nullptr);

// The lines of a file's text: ended by LF or CR LF, the last one with or without an ending.
QStringList DividirLinhas(const QString &texto);

// Writes the lines, each ended by CR LF, atomically: on any failure the file is left as it was.
// Refuses (false, nothing written) a line holding a line break or a character outside the code
// page, since either would change the file's records.
bool GravarLinhas(const QString &caminho, const QStringList &linhas);

} // namespace Texto1252
