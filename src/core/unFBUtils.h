#pragma once

#include "unTDBUtils.h"

#include <QMutex>
#include <QSqlDatabase>
#include <functional>
#include <unordered_map>

class QSqlQuery;

class QThread;

// The database access object on the Firebird engine, through QtSql's QIBASE driver. A file path
// without host attaches the embedded engine; "host:/path" attaches a server.
//
// A QtSql connection belongs to the thread that opened it, so each thread that issues
// statements gets its own connection with the same settings, and its own transaction. The
// worker thread of long file operations opens its connection on first use and closes it with
// FecharConexaoDaThread when it ends.
class TIbxUtils : public TDBUtils
{
public:
    TIbxUtils();
    ~TIbxUtils() override;

    bool InTransaction() override;
    void SetConnectionParams() override;
    void Commit() override;
    void Rollback() override;
    void StartTransaction() override;
    TResultadoPtr OpenQuery(const QString &texto) override;
    int ExecSql(const QString &texto) override;
    QVector<int> ExecSqlLote(const QString &texto, const QVector<QVector<QVariant>> &linhas) override;
    void Disconnect() override;

    // Rolls back and closes the calling thread's connection (not the main one's). True when a
    // transaction was still active there, which a job that ended normally should not leave.
    bool FecharConexaoDaThread();

protected:
    void AbrirConexao() override;

private:
    struct TConexao {
        QString nome;
        bool emTransacao = false;
    };
    TConexao &ConexaoDaThread();
    QSqlDatabase Banco(const TConexao &conexao) const;
    // Ends the calling thread's transaction by committing it or rolling it back.
    void Terminar(bool confirmar);
    // The same for a transaction known to be active; the engine's error, empty on success.
    QString Encerrar(bool confirmar);
    // Raises EBancoDados with the engine's error, after logging it when the SQL log is on.
    [[noreturn]] void Falhar(const QString &texto, const QString &erro);
    // Runs one statement on the calling thread's connection under the transaction rule: in a
    // transaction of its own (committed, or rolled back on failure) unless the caller holds one.
    // The work answers the engine's error, empty on success; the log entry is made after it and
    // after the end of the statement's own transaction, whose failure it reports.
    void Executar(const QString &texto, const std::function<QString(QSqlQuery &)> &trabalho,
                  const std::function<QString()> &entradaLog);
    void FecharTodas();

    QString m_nomeBase;
    QString m_nomePrincipal;
    QMutex m_mutex;
    // A node-based map: a thread keeps a reference to its own entry while other threads add and
    // remove theirs.
    std::unordered_map<QThread *, TConexao> m_conexoes;
};
