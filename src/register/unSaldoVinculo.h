#pragma once

#include "unConsultaSaldoCarregado.h"

#include <QHash>
#include <QList>
#include <QString>

// The bank's accounts of one bond as the worker editor shows them: which of them make up the
// balance for rescission purposes, their sum, and what the bank said about each one.
namespace SaldoVinculo
{

// Whether the bank's refresh counts the account into the bond's balance (PIS situation 1): the
// accounts the rescission-balance dialog offers as chosen.
bool EntraNoSaldo(const TContaSaldoCarregada &conta);
// The sum of the accounts whose choice is true (every account when escolhidas is empty), to the
// cent.
double Soma(const QList<TContaSaldoCarregada> &contas, const QList<bool> &escolhidas = {});
// Whether a balance differs, to the cent, from the sum of every account of the bond (whatever
// its situations); a bond without accounts sums 0.
bool DifereDasContas(double saldo, const TChaveVinculo &chave);

// The descriptions of the employer account situations, by code (one query).
QHash<int, QString> SituacoesContaEmpresa();
// What the bank's file said about the account, in words; several findings joined by "; ".
QString Ocorrencia(const TContaSaldoCarregada &conta, const QHash<int, QString> &situacoesEmpresa);
// The latest competence of the account as "MM/AAAA"; empty when the bank gave none.
QString Competencia(const TContaSaldoCarregada &conta);

} // namespace SaldoVinculo
