#pragma once

#include "unCalculoRegistro.h"
#include "unRelatorio.h"

// The printed calculation memo: for each bond computed, grouped by employer, its four portions
// with the competence, the due date, the base, the rates and indices used with their edict, the
// months late, the five amounts and the portion's total; the fine's base with its parts; the
// bond's total; then each employer's and the whole run's totals. Every figure is the one the
// calculation left in the run (TCalculoRegistro), written as Brazilians write money.
// The filter says what the memo covers (the whole collection, an employer, a worker, a bond).
TRelatorio RelatorioMemoriaCalculo(const TCalculoRegistro &registro, const TFiltroCalculo &filtro);
