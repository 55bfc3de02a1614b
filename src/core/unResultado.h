#pragma once

#include "unDatas.h"

#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// One column value of the current row of a result, with the conversions the records use.
class TCampo
{
public:
    TCampo(QString nome, QVariant valor) : m_nome(std::move(nome)), m_valor(std::move(valor)) {}
    const QString &Nome() const { return m_nome; }
    const QVariant &Valor() const { return m_valor; }
    bool IsNull() const { return m_valor.isNull(); }
    QString AsString() const;     // a date as "dd/mm/yyyy"; null as ""
    qint64 AsInteger() const;     // 64-bit; null or not a number as 0
    double AsFloat() const;       // null as 0
    TDateTime AsDateTime() const; // null as the empty date

private:
    QString m_nome;
    QVariant m_valor;
};

// In-memory result of a SELECT: every row copied, named columns, a cursor. It keeps no link to
// the connection, so it stays valid after the transaction that read it has ended.
class TResultado
{
public:
    TResultado() = default;
    explicit TResultado(QStringList colunas) : m_colunas(std::move(colunas)) {}

    void AdicionarLinha(QVector<QVariant> linha) { m_linhas.push_back(std::move(linha)); }

    const QStringList &Colunas() const { return m_colunas; }
    int Quantidade() const { return static_cast<int>(m_linhas.size()); }
    bool Vazio() const { return m_linhas.isEmpty(); }

    void Primeiro() { m_cursor = 0; }
    void Proximo()
    {
        if (m_cursor < Quantidade())
            ++m_cursor;
    }
    bool Fim() const { return m_cursor >= Quantidade(); }
    int Posicao() const { return m_cursor; }
    void IrPara(int linha) { m_cursor = qBound(0, linha, Quantidade()); }

    bool ExisteCampo(const QString &nome) const { return IndiceColuna(nome) >= 0; }
    // The column of the current row; raises ENegocio for an unknown column.
    TCampo Campo(const QString &nome) const;
    TCampo Campo(QLatin1String nome) const; // a literal name, with no text built for it
    TCampo Campo(int coluna) const;
    // The current row's values, for code that reads every column of many rows (the backup).
    const QVector<QVariant> &Linha() const { return m_linhas[m_cursor]; }

    void Esvaziar()
    {
        m_linhas.clear();
        m_cursor = 0;
    }

private:
    int IndiceColuna(const QString &nome) const;
    int IndiceColuna(QLatin1String nome) const;

    QStringList m_colunas;
    QVector<QVector<QVariant>> m_linhas;
    int m_cursor = 0;
    mutable qsizetype m_colunaSeguinte = 0; // where the next look-up by name is tried first
};

using TResultadoPtr = std::unique_ptr<TResultado>;
