#pragma once

#include <QString>

// The program folder: $TORV_HOME when set, otherwise the executable's folder. Every file the
// program keeps (database, TORC.ini, logs, working folders) lives under it.
namespace Pastas {

QString Programa();
// Overrides the program folder (tests and the command-line --pasta option); empty restores it.
void DefinirPrograma(const QString &pasta);
// A path under the program folder.
QString Caminho(const QString &relativo);
// Creates the folder when it does not exist; a failure is not reported.
void CriarPasta(const QString &caminho);
// The seven working folders, in the order they are created.
const QStringList &PastasTrabalho();
void CriarPastasTrabalho();

} // namespace Pastas
