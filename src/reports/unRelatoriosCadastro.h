#pragma once

#include "unListagemCadastro.h"
#include "unRelatorio.h"

// The printed reports of the register: the employers, the workers of chosen employers, the
// register changes awaiting the user and the balance occurrences the bank answered. Each one is
// grouped by employer with the employer's totals and the grand total, under the responsible
// party; an empty register gives a report that says so. Database failures raise EBancoDados.

TRelatorio RelatorioEmpresas();
// The workers of the given employers; of every employer when none is given.
TRelatorio RelatorioTrabalhadores(const QList<TEmpresaSelecionada> &empresas = {});
TRelatorio RelatorioAlteracoesCadastrais();
TRelatorio RelatorioOcorrenciasSaldo();

// Whether a report of this unit holds rows (an empty one carries only its "Não há ..." heading).
bool RelatorioComDados(const TRelatorio &relatorio);
