#pragma once

#include "unConferenciaCadastro.h"

class TComplementoSaldo;

// A balance complement typed by hand (the complementary-data editor and torvcli): the checks of
// the competence dialog in their order, and the row stored or deleted with the bond's total in
// one transaction.
namespace GravacaoComplemento
{

// Whether the bond may receive complements now: an open collection with its payment date
// ("0062"), and a bond without a collective agreement, of a category other than 5 and not
// moved with "I3" ("0277"). The failing code, or empty.
QString Permissao(TComplementoSaldo &complemento);
// The competence and remuneration as typed in the dialog: month ("0278", cmbMes), year ("0279",
// cmbAno), remuneration ("0274", edtRemuneracao), the competence's own checks (cmbMes) and a
// competence already stored for the same complement number ("0292", cmbMes). The record takes the
// month, year and remuneration.
TFalhaCadastro Conferir(TComplementoSaldo &complemento, const QString &mes, const QString &ano,
                        const QString &remuneracao);
// Whether the bond already has a complement of the record's number and competence.
bool CompetenciaGravada(const TComplementoSaldo &complemento);
// Inserts the complement with its deposit and brings the bond's total up to date together; false
// with "0372" (no deposit can be computed) or "0144", nothing stored.
bool Incluir(TComplementoSaldo &complemento);
// Deletes the complement of the record's number and competence and updates the total together;
// false with "0144", nothing deleted.
bool Excluir(TComplementoSaldo &complemento);

} // namespace GravacaoComplemento
