#pragma once

#include "unTransacao.h"

#include <optional>

// A transaction of its own unless the caller already holds one, so that a save of several
// statements never leaves half of its rows behind; inside the caller's transaction the caller
// decides.
class TTransacaoPropria
{
public:
    explicit TTransacaoPropria(TDBUtils &banco)
    {
        if (!banco.InTransaction())
            m_transacao.emplace(banco);
    }
    void Confirmar()
    {
        if (m_transacao)
            m_transacao->Confirmar();
    }

private:
    std::optional<TTransacao> m_transacao;
};
