#pragma once

#include "unDatas.h"

#include <QString>

// One 500-character record of a guide file, built field by field in the order of its layout: the
// fields fill positions 1 to 494 and the sequence number closes it at 495-500. A field never
// shifts the next one: each takes exactly its width, cut or filled as its kind says.
class TRegistroSaida
{
public:
    static constexpr int Tamanho = 500;
    static constexpr int FimDosCampos = 494;

    explicit TRegistroSaida(const char *tipo);

    // Letters a-z upper-cased (accented letters kept), cut to the width or blank-filled on the right.
    TRegistroSaida &Texto(const QString &texto, int largura);
    // Zero-filled on the left.
    TRegistroSaida &Numero(qint64 numero, int largura);
    // A number stored as text: every "." removed, read as a number (0 when it is not one).
    TRegistroSaida &NumeroDoTexto(const QString &texto, int largura);
    // The value times 100, rounded to a whole number, zero-filled.
    TRegistroSaida &Valor(double valor, int largura);
    // "ddmmyyyy", or "00000000" for an empty date.
    TRegistroSaida &Data(TDateTime data);
    // A number written as it is, without filling (one-digit flags and types).
    TRegistroSaida &SemPreencher(qint64 numero);
    // Text written as it is.
    TRegistroSaida &Literal(const QString &texto);
    TRegistroSaida &Repetir(QChar caractere, int vezes);
    // Blanks up to and including the given 1-based position.
    TRegistroSaida &BrancosAte(int posicao);

    // False when a number did not fit its field (or was negative): the record would carry a
    // value other than the one given.
    bool Completo() const { return m_completo; }

    // The text so far (positions 1 to its length).
    const QString &Parcial() const { return m_texto; }
    // The record with its sequence number; its length is 500 only when the fields filled 494.
    QString Fechar(int sequencia) const;

private:
    QString m_texto;
    bool m_completo = true;
};

// The amount of a field as whole cents: the value times 100, rounded.
qint64 Centavos(double valor);
