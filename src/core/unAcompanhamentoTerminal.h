#pragma once

#include "unTarefa.h"

#include <QStringList>
#include <functional>

// The command line's view of a long job: the phase and "n de m" on one line of the standard
// error, rewritten in place at most once every kIntervaloMs, and only when the standard error is
// a terminal (redirected, it keeps only the program's messages). The line is ended when a phase
// ends and when the job is over. It never cancels: the command line has no Cancel button.
class TAcompanhamentoTerminal : public TAcompanhamento
{
public:
    using TEscrever = std::function<void(const QString &texto)>;
    using TRelogio = std::function<qint64()>; // milliseconds, never going back

    static constexpr qint64 kIntervaloMs = 250;

    // The phase labels, as the progress window takes them.
    explicit TAcompanhamentoTerminal(const QStringList &rotulos);
    // Whether the output is a terminal, where the text goes and the clock: what tests replace.
    TAcompanhamentoTerminal(const QStringList &rotulos, bool terminal, TEscrever escrever, TRelogio relogio);
    ~TAcompanhamentoTerminal() override;
    TAcompanhamentoTerminal(const TAcompanhamentoTerminal &) = delete;
    TAcompanhamentoTerminal &operator=(const TAcompanhamentoTerminal &) = delete;

    void Fase(int fase) override;
    void DefinirMaximo(int maximo) override;
    void Avancar(bool novoRegistro = false) override;
    // Shows the last count and ends the line, when one is open.
    void Encerrar();

private:
    void Mostrar();
    QString Linha() const;

    QStringList m_rotulos;
    bool m_terminal;
    TEscrever m_escrever;
    TRelogio m_relogio;
    QString m_rotulo;
    int m_maximo = 0;
    int m_posicao = 0;
    bool m_linhaAberta = false;
    qint64 m_ultimaEscrita = 0;
    qsizetype m_largura = 0;
};
