#pragma once

#include <QString>

// What a long job reports while it runs, and how it learns that the user asked it to stop. The
// progress window implements it on the user-interface side; the command line prints it; nobody
// watching is the default. A job may call it from the worker thread it runs on.
class TAcompanhamento
{
public:
    virtual ~TAcompanhamento() = default;
    // The window's phase marks: 1 to 4 show phase n in progress, 5 to 8 show phase n - 4 done.
    virtual void Fase(int fase) { (void)fase; }
    virtual void DefinirMaximo(int maximo) { (void)maximo; }
    // One more step; a new record also makes the whole one step longer.
    virtual void Avancar(bool novoRegistro = false) { (void)novoRegistro; }
    // Several steps at once: a stage whose work is not counted row by row.
    void AvancarPor(int passos)
    {
        for (int i = 0; i < passos; ++i)
            Avancar();
    }
    // Checked by the job at its safe points: it then rolls back its own transaction and stops.
    virtual bool Cancelado() const { return false; }
};

// A long job of the file operations: run on the worker thread behind the progress window (or on
// the calling thread by the command line). Every statement it sends goes through the calling
// thread's own connection, inside the transaction the job itself starts and ends.
class TTarefa
{
public:
    virtual ~TTarefa() = default;
    // True on success; otherwise Mensagem holds the four-digit message code (empty when the
    // user cancelled and nothing needs saying).
    virtual bool Executar(TAcompanhamento &acompanhamento) = 0;

    QString Mensagem;
};
