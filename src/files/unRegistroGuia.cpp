/*
 * Builds each guide-file record by appending fields to one string, each method returning the
 * record so calls chain in layout order. Every numeric field passes through Numero, which marks
 * the record incomplete, and Fechar appends the sequence without changing the text.
 */
#include "unRegistroGuia.h"

#include "unUtilitarios.h"

#include <cmath>

using U = TUtilitarios;

TRegistroSaida::TRegistroSaida(const char *tipo) : m_texto(QLatin1String(tipo))
{
    m_texto.reserve(Tamanho);
}

TRegistroSaida &TRegistroSaida::Texto(const QString &texto, int largura)
{
    m_texto += U::Completar(U::MaiusculasAscii(texto), largura, false);
    return *this;
}

TRegistroSaida &TRegistroSaida::Numero(qint64 numero, int largura)
{
    // A negative number is written from 0, and both it and one wider than the field clear
    // m_completo; for example, 12345 in width 3 clears it.
    const QString digitos = QString::number(qMax<qint64>(numero, 0));
    if (numero < 0 || digitos.size() > largura)
        m_completo = false;
    m_texto += U::CompletarCom(digitos, QLatin1Char('0'), largura, true);
    return *this;
}

TRegistroSaida &TRegistroSaida::NumeroDoTexto(const QString &texto, int largura)
{
    bool ok = false;
    // With dots removed, "1.234" reads as 1234, and the value is rounded to a whole number. Text
    // that does not parse writes 0 without marking the record incomplete.
    const double valor = U::RemoverPontos(texto.trimmed()).toDouble(&ok);
    return Numero(ok ? static_cast<qint64>(std::llround(valor)) : 0, largura);
}

TRegistroSaida &TRegistroSaida::Valor(double valor, int largura)
{
    return Numero(Centavos(valor), largura);
}

TRegistroSaida &TRegistroSaida::Data(TDateTime data)
{
    m_texto += U::FormatarDataOuZeros(QStringLiteral("ddMMyyyy"), false, data);
    return *this;
}

TRegistroSaida &TRegistroSaida::SemPreencher(qint64 numero)
{
    m_texto += QString::number(numero);
    return *this;
}

TRegistroSaida &TRegistroSaida::Literal(const QString &texto)
{
    m_texto += texto;
    return *this;
}

TRegistroSaida &TRegistroSaida::Repetir(QChar caractere, int vezes)
{
    m_texto += QString(vezes, caractere);
    return *this;
}

TRegistroSaida &TRegistroSaida::BrancosAte(int posicao)
{
    // With 10 characters so far, BrancosAte(14) adds 4 blanks, filling positions 11 to 14; nothing
    // is added when the text already reaches the position.
    if (m_texto.size() < posicao)
        m_texto += QString(posicao - m_texto.size(), QLatin1Char(' '));
    return *this;
}

QString TRegistroSaida::Fechar(int sequencia) const
{
    // The sequence is padded to six digits (7 becomes "000007"), and m_texto is left as it was.
    return m_texto + QStringLiteral("%1").arg(sequencia, 6, 10, QLatin1Char('0'));
}

qint64 Centavos(double valor)
{
    return std::llround(valor * 100.0);
}
