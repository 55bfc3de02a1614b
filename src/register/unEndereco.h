#pragma once

#include "unNegocio.h"

#include <QString>

// The address of an inscribed party (employer or responsible party). It only checks its texts:
// the owner reads and writes the columns.
class TEndereco : public TNegocio
{
public:
    TEndereco() = default;

    QString Logradouro;
    QString Bairro;
    QString Localidade;
    QString CEP; // eight digits
    QString UF;

    // Clears the message code and the five texts.
    void LiberarObjetos() override;

    bool ValidarLogradouro(); // "96"
    bool ValidarBairro();     // "95"
    bool ValidarLocalidade(); // "94"
    bool ValidarCEP();        // "101"
    bool ValidarUF();         // "132" empty, "133" not a state of the reference table

    // The street/district/town rule, shared with the company name check: letters A to Z, digits
    // and blanks, no letter or blank three times in a row (digits may repeat) and, with
    // brancosSimples, never two blanks together.
    static bool TextoEnderecoValido(const QString &texto, bool brancosSimples = true);
    static bool CEPValido(const QString &cep);
};
