#pragma once

#include "unTarefa.h"

#include <QThread>
#include <exception>

// The worker thread of the long file operations: runs one job, whose statements go through this
// thread's own database connection, and closes that connection when the job ends, which rolls
// back whatever the job left uncommitted (a job that raised or stopped on a cancel).
class TMyThread : public QThread
{
    Q_OBJECT
public:
    TMyThread(TTarefa &tarefa, TAcompanhamento &acompanhamento, QObject *pai = nullptr);

    // Read once the thread has finished: whether the job succeeded, and what it raised (null when
    // it returned). A job that reports success with its transaction still open failed: its
    // changes were never committed.
    bool Sucesso() const { return m_sucesso; }
    std::exception_ptr Falha() const { return m_falha; }

protected:
    void run() override;

private:
    // Closes the connection the job used on this thread; true when a transaction was still open.
    static bool FecharConexao();

    TTarefa &m_tarefa;
    TAcompanhamento &m_acompanhamento;
    bool m_sucesso = false;
    std::exception_ptr m_falha;
};
