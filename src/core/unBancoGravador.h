#pragma once

#include "unTDBUtils.h"

#include <QStringList>

// A database access object that passes every statement on to another and records it: what an
// operation sends to the database, for the tests that count statements and the benchmarks that
// replay them. It neither connects nor disconnects the one it wraps.
class TBancoGravador : public TDBUtils
{
public:
    explicit TBancoGravador(TDBUtils &real) : m_real(real) { Connected = true; }

    QStringList Consultas; // the SELECTs, in order
    QStringList Comandos;  // the other statements, in order

    bool InTransaction() override { return m_real.InTransaction(); }
    void SetConnectionParams() override {}
    void Commit() override { m_real.Commit(); }
    void Rollback() override { m_real.Rollback(); }
    void StartTransaction() override { m_real.StartTransaction(); }
    TResultadoPtr OpenQuery(const QString &texto) override
    {
        Consultas << texto;
        return m_real.OpenQuery(texto);
    }
    int ExecSql(const QString &texto) override
    {
        Comandos << texto;
        return m_real.ExecSql(texto);
    }
    void ExecSqlLote(const QString &texto, const QVector<QVector<QVariant>> &linhas) override
    {
        Comandos << texto;
        m_real.ExecSqlLote(texto, linhas);
    }
    void Disconnect() override {}

protected:
    void AbrirConexao() override {}

private:
    TDBUtils &m_real;
};
