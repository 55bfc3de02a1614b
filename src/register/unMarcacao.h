#pragma once

#include "unArvore.h"
#include "unTarefa.h"

// Marking an employer's bonds, or the whole tree's (the root line), as a job of the worker
// thread behind the progress window, or of the command line. After it ran, on the thread that
// owns the tree's view, Mostrar shows the lines it changed.
class TMarcacao : public TTarefa
{
public:
    TMarcacao(TArvore &arvore, TIdNo no, bool confirmado) : m_arvore(arvore), m_no(no), m_confirmado(confirmado) {}

    // False only when cancelled (Mensagem empty: nothing to say, nothing changed).
    bool Executar(TAcompanhamento &acompanhamento) override
    {
        Mensagem.clear();
        return m_arvore.MarcarMuitos(m_no, m_confirmado, acompanhamento, m_todos);
    }
    void Mostrar() { m_arvore.MostrarEstados(); }
    // Some bond failed its checks: its findings are recorded (file type 3) and it was not marked.
    bool Recusados() const { return !m_todos; }

private:
    TArvore &m_arvore;
    TIdNo m_no;
    bool m_confirmado;
    bool m_todos = true;
};
