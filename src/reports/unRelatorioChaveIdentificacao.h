#pragma once

#include "unRelatorio.h"

#include <QString>

// The printed identification-key occurrences of one file the bank returned: the bank's answer
// about the file, then each employer guide with its workers, their identification keys and the
// guide's validity. Database failures raise EBancoDados.

// The report of the file; of the latest file loaded when the identifier is empty. Without any
// file loaded, a report that says so.
TRelatorio RelatorioChaveIdentificacao(const QString &identificador = QString());
