#pragma once

#include "unTDBUtils.h"

// Starts a transaction on the calling thread's connection and rolls it back on every exit path
// unless Confirmar was called. Operations that must change several rows together use it.
class TTransacao {
public:
    explicit TTransacao(TDBUtils &banco) : m_banco(banco) { m_banco.StartTransaction(); }
    ~TTransacao()
    {
        if (!m_confirmada && m_banco.InTransaction()) {
            try {
                m_banco.Rollback();
            } catch (...) {
                // a failed rollback leaves nothing more to undo
            }
        }
    }
    TTransacao(const TTransacao &) = delete;
    TTransacao &operator=(const TTransacao &) = delete;

    void Confirmar()
    {
        m_banco.Commit();
        m_confirmada = true;
    }

private:
    TDBUtils &m_banco;
    bool m_confirmada = false;
};
