#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// A literal value of a statement read from a file.
struct TValorSql {
    enum class Tipo { Nulo, Numero, Texto };
    Tipo tipo = Tipo::Nulo;
    QString texto; // a number as written; a text without its quotes, '' read as '
};

// One "INSERT INTO TABELA (COLUNA, ...) VALUES (valor, ...)" read from a file.
struct TInsercaoSql {
    QString tabela;
    QStringList colunas; // upper case
    QVector<TValorSql> valores;
    QString textoValores; // the values as written between the parentheses of VALUES
};

// Reads files of insert statements, one per line, for the restore of a backup and the import of
// the index package. Nothing of such a file is ever run as it stands: a statement is accepted
// only when it is exactly one insert with a column list and literal values (NULL, numbers,
// quoted texts), ended by an optional ";" and the end of its line; anything else (another
// statement, a second statement on the line, a function, a subselect, a comment) is refused.
// A quoted text may hold ";", "--" and line breaks.
class TLeitorInsercoes
{
public:
    explicit TLeitorInsercoes(QStringView texto) : m_texto(texto) {}

    // The next statement; false at the end of the text or on a refused one (Erro is then set).
    bool Proxima(TInsercaoSql &insercao);
    bool Falhou() const { return !m_erro.isEmpty(); }
    // "linha N: why", empty when nothing was refused.
    const QString &Erro() const { return m_erro; }

    // The values of a row written as "valor, valor, ..." (the older backup format): an empty
    // value (two commas in a row, or a comma at either end) is NULL. False on anything that is
    // not a literal, with the reason in erro.
    static bool LerValores(QStringView linha, QVector<TValorSql> &valores, QString &erro);

private:
    bool Falhar(const QString &motivo);
    void PularEspacos(bool quebras);
    bool Palavra(QStringView esperada);
    bool Simbolo(QChar simbolo);
    bool Identificador(QString &nome);
    bool Valor(TValorSql &valor);
    bool FimDaLinha();

    QStringView m_texto;
    qsizetype m_pos = 0;
    int m_linha = 1;
    QString m_erro;
    // The text up to "VALUES (" of the last statement read, with its table and columns: the
    // lines of a file share it, and a line that starts with it needs only its values read.
    QStringView m_prefixo;
    QString m_tabela;
    QStringList m_colunas;
};
