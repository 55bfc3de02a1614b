#pragma once

#include "unRelatorio.h"

class QWidget;

// The inconsistency report of one kind of check (the file types of TInconsistencia: 1 payroll,
// 2 balance file, 3 closing, 5 processed guides, ...): every finding recorded for it, in the
// order it was recorded, under the employer it concerns, with the responsible party in the
// heading. The listing's database errors are raised to the caller.

// The report's data; without rows when nothing is recorded for that kind.
TRelatorio RelatorioInconsistencias(int tipoArquivo);
// What the user is told instead of an empty report.
QString TextoSemInconsistencias(int tipoArquivo);
// Writes the report to a PDF file; false when nothing is recorded or the file was not written.
bool GravarRelatorioInconsistencias(int tipoArquivo, const QString &arquivo);
// Shows the print preview over `pai`, or the information that there is nothing to show.
void MostrarRelatorioInconsistencias(QWidget *pai, int tipoArquivo);
