#pragma once

#include "unRelatorio.h"

#include <QString>

// The printed reports of the loaded balances: the employers with the sum of their accounts, and
// one employer's worker accounts in the order the consultation's grid shows them. The listings'
// database failures raise EBancoDados.

TRelatorio RelatorioSaldoEmpresas();
// coluna is one of the listing's orders (ConsultaSaldoCarregado::OrdemNome, ...).
TRelatorio RelatorioSaldoTrabalhadores(int tipo, qint64 inscricao, const QString &coluna, bool decrescente);
