#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class TDBUtils;

// Refreshes the activity (CNAE subclasses) or occupation (CBO) table from the official CSV
// publications, so that a changed list does not wait for a new program version. The whole table
// is replaced in one transaction; a file without one valid row changes nothing.
class TImportacaoReferencia {
public:
    enum class TTabela { Cnae, Cbo };

    struct TLinha {
        QString codigo; // 7 digits (CNAE) or 6 digits (CBO)
        QString descricao;
    };

    explicit TImportacaoReferencia(TTabela tabela) : m_tabela(tabela) {}

    // "cnae" or "cbo"; false for any other name.
    static bool TabelaPorNome(const QString &nome, TTabela &tabela);

    // The valid rows of a file's contents (UTF-8, or Latin-1 when not valid UTF-8), in file order
    // and without repeated codes; Ignoradas counts the records that held no valid row.
    QVector<TLinha> Ler(const QByteArray &conteudo);

    // Reads the file and replaces the table; false with Erro set when the file cannot be read,
    // has no valid row or the database refuses a statement (the table then stays as it was).
    bool Importar(TDBUtils &banco, const QString &caminho);

    int Carregadas() const { return m_carregadas; }
    int Ignoradas() const { return m_ignoradas; }
    const QString &Erro() const { return m_erro; }

private:
    bool LinhaValida(const QStringList &campos, TLinha &linha) const;
    QString CodigoValido(const QString &texto) const;

    TTabela m_tabela;
    int m_carregadas = 0;
    int m_ignoradas = 0;
    QString m_erro;
};
