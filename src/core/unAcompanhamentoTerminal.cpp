#include "unAcompanhamentoTerminal.h"

#include <QElapsedTimer>
#include <QLocale>
#include <cstdio>
#include <unistd.h>

namespace
{

void EscreverErroPadrao(const QString &texto)
{
    std::fputs(texto.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

qint64 Agora()
{
    static QElapsedTimer relogio;
    if (!relogio.isValid())
        relogio.start();
    return relogio.elapsed();
}

} // namespace

TAcompanhamentoTerminal::TAcompanhamentoTerminal(const QStringList &rotulos)
    : TAcompanhamentoTerminal(rotulos, isatty(fileno(stderr)) != 0, EscreverErroPadrao, Agora)
{
}

TAcompanhamentoTerminal::TAcompanhamentoTerminal(const QStringList &rotulos, bool terminal, TEscrever escrever,
                                                 TRelogio relogio)
    : m_rotulos(rotulos), m_terminal(terminal), m_escrever(std::move(escrever)), m_relogio(std::move(relogio))
{
}

TAcompanhamentoTerminal::~TAcompanhamentoTerminal()
{
    Encerrar();
}

void TAcompanhamentoTerminal::Fase(int fase)
{
    if (fase < 1 || fase > 8)
        return;
    if (fase > 4) {
        Encerrar();
        return;
    }
    Encerrar();
    m_rotulo = m_rotulos.value(fase - 1);
    Mostrar();
}

void TAcompanhamentoTerminal::DefinirMaximo(int maximo)
{
    m_maximo = maximo;
}

void TAcompanhamentoTerminal::Avancar(bool novoRegistro)
{
    if (novoRegistro)
        ++m_maximo;
    ++m_posicao;
    const bool ultimo = m_posicao == m_maximo;
    if (ultimo || !m_linhaAberta || m_relogio() - m_ultimaEscrita >= kIntervaloMs)
        Mostrar();
}

void TAcompanhamentoTerminal::Encerrar()
{
    if (!m_linhaAberta)
        return;
    Mostrar();
    m_escrever(QStringLiteral("\n"));
    m_linhaAberta = false;
    m_largura = 0;
}

void TAcompanhamentoTerminal::Mostrar()
{
    if (!m_terminal)
        return;
    QString linha = Linha();
    // Blanks over what a longer previous text left on the line.
    const qsizetype largura = linha.size();
    if (largura < m_largura)
        linha += QString(m_largura - largura, QLatin1Char(' '));
    m_largura = largura;
    m_escrever(QLatin1Char('\r') + linha);
    m_linhaAberta = true;
    m_ultimaEscrita = m_relogio();
}

QString TAcompanhamentoTerminal::Linha() const
{
    const QString rotulo = m_rotulo.isEmpty() ? QStringLiteral("Progresso") : m_rotulo;
    const QLocale local;
    if (m_maximo <= 0)
        return m_posicao == 0 ? rotulo : QStringLiteral("%1: %2").arg(rotulo, local.toString(m_posicao));
    // A job may step past its estimate; the count never shows more done than there is.
    return QStringLiteral("%1: %2 de %3")
        .arg(rotulo, local.toString(m_posicao), local.toString(qMax(m_maximo, m_posicao)));
}
