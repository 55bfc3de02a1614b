#pragma once

#include <QString>

class QWidget;

// The end of a file load that failed with findings: the coded question (a six-character code)
// offers the inconsistency report of the file type; yes shows it, no says "990476".
void OferecerRelatorioInconsistencias(QWidget *pai, const QString &pergunta, int tipoArquivo);

// The end of a file load stopped by a message code the message table does not hold ("0396"): the
// error "99" + code, which has no report to offer. True when that was the code.
bool InformarMensagemInexistente(const QString &codigo);
