#pragma once

#include "unResultado.h"

#include <QString>

// The database access object: connection settings, the SQL log and the transaction rule. A
// statement run while no transaction is active runs in one of its own, committed at once (rolled
// back on failure); a statement run inside a transaction that a caller started stays in it.
class TDBUtils
{
public:
    TDBUtils() = default;
    virtual ~TDBUtils() = default;
    TDBUtils(const TDBUtils &) = delete;
    TDBUtils &operator=(const TDBUtils &) = delete;

    QString DatabaseName;
    QString UserName;
    QString Password;
    bool LogSql = false;
    bool Connected = false;

    virtual bool InTransaction() = 0;
    virtual void SetConnectionParams() = 0;
    // Appends one entry to TORCBD.log; an empty error means success.
    virtual void WriteSqlLog(const QString &texto, const QString &erro = QString());
    virtual void Connect();
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual void StartTransaction() = 0;
    // Runs one SELECT and hands back every row; raises EBancoDados on failure.
    virtual TResultadoPtr OpenQuery(const QString &texto) = 0;
    // Runs one statement that returns no rows; the number of affected rows.
    virtual int ExecSql(const QString &texto) = 0;
    // Prepares one statement with "?" parameters once and runs it for each row of values, under
    // the same transaction rule; raises EBancoDados at the first failure. The values are bound,
    // never written into the SQL text: rows read from files go in this way. The number of rows
    // each row of values changed, in their order.
    virtual QVector<int> ExecSqlLote(const QString &texto, const QVector<QVector<QVariant>> &linhas) = 0;
    virtual void Disconnect() = 0;

    // The log file, in the program folder.
    static QString CaminhoLog();

protected:
    virtual void AbrirConexao() = 0;
    // The timing line of a successful SELECT.
    static QString LinhaTempo(const QDateTime &inicio, const QDateTime &fim);
};

// The process-wide database access object (not owned here); null until start-up creates one.
TDBUtils *BancoDados();
void DefinirBancoDados(TDBUtils *banco);
