#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// A table written as the spreadsheets of Brazilian offices open it: UTF-8 with a byte order mark
// (so accents read right), a header row, ";" between fields, "," as the decimal mark and dates as
// DD/MM/AAAA. A field holding ";", quotes or a line break is quoted, its quotes doubled. Rows end
// with CR LF. The grids of the windows and the lists of the command line all write through here.
class TCsv
{
public:
    explicit TCsv(const QStringList &cabecalho);

    // One row: a QString is written as text, a double as an amount with two decimals (no
    // thousands separator), an integer as digits, a QDate as DD/MM/AAAA; a null QVariant or an
    // invalid date is an empty field. A text a spreadsheet would take for a formula (starting with
    // "=", "+", "-", "@", a tab or a carriage return, and not a plain number) gets an apostrophe
    // in front, so it opens as the text it is.
    void AdicionarLinha(const QList<QVariant> &celulas);
    int QuantidadeLinhas() const { return m_linhas; }

    // The table's text, without the byte order mark.
    const QString &Texto() const { return m_texto; }
    // The file's bytes: the byte order mark and the text in UTF-8.
    QByteArray Bytes() const;
    // Writes the file, replacing it only when the whole file was written.
    bool Gravar(const QString &arquivo) const;

    static QString Campo(const QVariant &valor);
    static QString Valor(double valor, int casas = 2);
    static QString Data(const QDate &data);
    // Quotes a text field when it needs it.
    static QString Citar(const QString &texto);

    // Reads a CSV text written like this one (the byte order mark, if any, dropped) back into
    // its rows, the header first; quoted fields lose their quotes.
    static QList<QStringList> Ler(const QString &texto);

private:
    void Escrever(const QStringList &campos);

    QString m_texto;
    int m_linhas = 0;
};
