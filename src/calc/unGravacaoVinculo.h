#pragma once

class TTrabalhador;

// Storing a bond typed by hand: the worker, the bond and its rescission data together or not at
// all, as the worker editor and torvcli do.
namespace GravacaoVinculo
{

// Whether the bond already has balance complements.
bool TemComplementos(TTrabalhador &trabalhador);
// Whether storing the bond as typed takes its complements away ("0371"): they do not stand beside
// a collective agreement.
bool ApagaComplementos(TTrabalhador &trabalhador);
// A new bond; false with the worker's code ("0208" when it exists). A database failure is raised
// with nothing stored.
bool Incluir(TTrabalhador &trabalhador);
// Rewrites the worker, the bond and its rescission data; with removerComplementos the bond's
// complements go first and its complement total is brought back to none, in the same
// transaction. False with "0144" and nothing changed on a database failure or when the worker,
// the bond or its rescission data is not stored.
bool Alterar(TTrabalhador &trabalhador, bool removerComplementos);

} // namespace GravacaoVinculo
