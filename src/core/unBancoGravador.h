#pragma once

#include "unTDBUtils.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QVector>

// A database access object that passes every statement on to another and records it: what an
// operation sends to the database, for the tests that count statements and the benchmarks that
// replay them. It neither connects nor disconnects the one it wraps.
class TBancoGravador : public TDBUtils
{
public:
    explicit TBancoGravador(TDBUtils &real) : m_real(real) { Connected = true; }

    QStringList Consultas; // the SELECTs, in order
    QStringList Comandos;  // the other statements, in order
    // The seconds each took, in the same order as the two lists.
    QVector<double> TemposConsultas;
    QVector<double> TemposComandos;

    bool InTransaction() override { return m_real.InTransaction(); }
    void SetConnectionParams() override {}
    void Commit() override { m_real.Commit(); }
    void Rollback() override { m_real.Rollback(); }
    void StartTransaction() override { m_real.StartTransaction(); }
    TResultadoPtr OpenQuery(const QString &texto) override
    {
        Consultas << texto;
        QElapsedTimer relogio;
        relogio.start();
        TResultadoPtr r = m_real.OpenQuery(texto);
        TemposConsultas << relogio.nsecsElapsed() / 1e9;
        return r;
    }
    int ExecSql(const QString &texto) override
    {
        Comandos << texto;
        QElapsedTimer relogio;
        relogio.start();
        const int linhas = m_real.ExecSql(texto);
        TemposComandos << relogio.nsecsElapsed() / 1e9;
        return linhas;
    }
    QVector<int> ExecSqlLote(const QString &texto, const QVector<QVector<QVariant>> &linhas) override
    {
        Comandos << texto;
        QElapsedTimer relogio;
        relogio.start();
        QVector<int> afetadas = m_real.ExecSqlLote(texto, linhas);
        TemposComandos << relogio.nsecsElapsed() / 1e9;
        return afetadas;
    }
    void Disconnect() override {}

protected:
    void AbrirConexao() override {}

private:
    TDBUtils &m_real;
};
