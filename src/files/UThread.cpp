/*
 * Runs one job on this worker thread, keeping any exception it raises instead of letting it
 * escape, then closes the thread's database connection and turns a reported success into a failure
 * when that close finds a transaction still open.
 */
#include "UThread.h"

#include "unExcecoes.h"
#include "unFBUtils.h"

TMyThread::TMyThread(TTarefa &tarefa, TAcompanhamento &acompanhamento, QObject *pai)
    : QThread(pai), m_tarefa(tarefa), m_acompanhamento(acompanhamento)
{
}

void TMyThread::run()
{
    m_sucesso = false;
    m_falha = nullptr;
    try {
        m_sucesso = m_tarefa.Executar(m_acompanhamento);
    } catch (...) {
        m_falha = std::current_exception();
    }
    const bool transacaoAberta = FecharConexao();
    if (m_sucesso && transacaoAberta) {
        m_sucesso = false;
        m_falha = std::make_exception_ptr(
            EErro(QStringLiteral("A operação terminou sem confirmar suas alterações; elas foram desfeitas.")));
    }
}

bool TMyThread::FecharConexao()
{
    auto *banco = dynamic_cast<TIbxUtils *>(BancoDados());
    return banco && banco->FecharConexaoDaThread();
}
