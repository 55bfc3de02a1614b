#pragma once

#include "unArquivosGerados.h"
#include "unRelatorio.h"

#include <QString>

// The printed lists of a generated file: what a guide file (or a file of paid guides) sent to the
// bank, grouped by employer with its workers and totals; the employers of a resend request; the
// workers of a balance request by employer. Titled with the responsible party; the database's
// failures raise EBancoDados.
//
// inscricao, when not 0, prints only that employer of the file.
TRelatorio RelatorioArquivoGerado(const QString &identificador, qint64 inscricao = 0,
                                  const TOrdemArquivo &ordem = TOrdemArquivo());
