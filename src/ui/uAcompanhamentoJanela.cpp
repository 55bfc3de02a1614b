/*
 * Records a job's progress in atomics, called from the worker thread, and raises at most one
 * pending Mudou at a time. Ler, called on the window's side, clears the pending flag and copies
 * the state out.
 */
#include "uAcompanhamentoJanela.h"

void TAcompanhamentoJanela::Fase(int fase)
{
    // 1 to 4 start phase n; 5 to 8 end phase n - 4.
    if (fase < 1 || fase > 8)
        return;
    const bool concluida = fase > 4;
    // For example, Fase(6) writes Concluida at index 1, which ends phase 2.
    m_fases[(fase - 1) % 4] = concluida ? TEstadoProgresso::Concluida : TEstadoProgresso::EmAndamento;
    Notificar();
}

void TAcompanhamentoJanela::DefinirMaximo(int maximo)
{
    m_maximo = maximo;
    Notificar();
}

void TAcompanhamentoJanela::Avancar(bool novoRegistro)
{
    if (novoRegistro)
        ++m_maximo;
    ++m_posicao;
    Notificar();
}

void TAcompanhamentoJanela::Reiniciar()
{
    for (auto &fase : m_fases)
        fase = TEstadoProgresso::Oculta;
    m_maximo = 0;
    m_posicao = 0;
    m_cancelado = false;
    Notificar();
}

TEstadoProgresso TAcompanhamentoJanela::Ler()
{
    // Cleared before reading: a change made after this read notifies again.
    m_pendente = false;
    TEstadoProgresso estado;
    for (std::size_t i = 0; i < m_fases.size(); ++i)
        estado.fases[i] = m_fases[i];
    estado.maximo = m_maximo;
    estado.posicao = m_posicao;
    return estado;
}

void TAcompanhamentoJanela::Notificar()
{
    // exchange returns the old flag, so only the call that turns it from false to true emits.
    // Later calls add nothing until Ler clears the flag.
    if (!m_pendente.exchange(true))
        emit Mudou();
}
