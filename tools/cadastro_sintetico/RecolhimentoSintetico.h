#pragma once

#include <QString>

class TDBUtils;

// Every bond of a synthetic register taking part and computable at the payment date 15/07/2024
// (edict 01/07/2024): the contract ended with a worked notice in June 2024, the balance comes
// from the bank with its interest credited in June, and the index tables hold the rows the
// portions look up. The shared payment and edict dates are read again.
void PrepararRecolhimento(TDBUtils &banco);

// The peak resident memory of the process, in MB (VmHWM); negative when unknown.
double PicoMemoriaMb();

// Seconds as the programs print them, with three decimals.
QString Segundos(double segundos);
