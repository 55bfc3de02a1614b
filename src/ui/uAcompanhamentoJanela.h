#pragma once

#include "unTarefa.h"

#include <QObject>
#include <array>
#include <atomic>

// What the progress window shows of a job: the mark of each of its four phases, the gauge's
// maximum and position.
struct TEstadoProgresso {
    enum TMarca { Oculta = 0, EmAndamento = 1, Concluida = 2 };
    std::array<int, 4> fases{};
    int maximo = 0;
    int posicao = 0;
};

// The progress window's side of a job. The job calls it from the worker thread: each call only
// records the state, and at most one notification (Mudou, delivered queued to the window) is
// pending at a time, so a job that steps fifty thousand times does not flood the event loop. The
// window reads the latest state when the notification arrives, and sets the cancel flag.
class TAcompanhamentoJanela : public QObject, public TAcompanhamento
{
    Q_OBJECT
public:
    using QObject::QObject;

    void Fase(int fase) override;
    void DefinirMaximo(int maximo) override;
    void Avancar(bool novoRegistro = false) override;
    bool Cancelado() const override { return m_cancelado.load(); }

    // The user-interface thread's side.
    void Cancelar() { m_cancelado = true; }
    // Back to nothing shown and not cancelled, before a job starts.
    void Reiniciar();
    // The state now; the next change notifies again.
    TEstadoProgresso Ler();

signals:
    void Mudou();

private:
    void Notificar();

    std::array<std::atomic<int>, 4> m_fases{};
    std::atomic<int> m_maximo{0};
    std::atomic<int> m_posicao{0};
    std::atomic<bool> m_pendente{false};
    std::atomic<bool> m_cancelado{false};
};
