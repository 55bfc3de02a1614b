#pragma once

#include "unTDBUtils.h"

#include <QHash>
#include <QMutex>
#include <QSqlDatabase>

class QThread;

// The database access object on the Firebird engine, through QtSql's QIBASE driver. A file path
// without host attaches the embedded engine; "host:/path" attaches a server.
//
// A QtSql connection belongs to the thread that opened it, so each thread that issues
// statements gets its own connection with the same settings, and its own transaction. The
// worker thread of long file operations opens its connection on first use and closes it with
// FecharConexaoDaThread when it ends.
class TIbxUtils : public TDBUtils {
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
    void Disconnect() override;

    // Rolls back and closes the calling thread's connection (not the main one's).
    void FecharConexaoDaThread();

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
    void Falhar(const QString &texto, const QString &erro);
    void FecharTodas();

    QString m_nomeBase;
    QString m_nomePrincipal;
    QMutex m_mutex;
    QHash<QThread *, TConexao> m_conexoes;
};
