#pragma once

#include <QStringList>

namespace Comandos {

// Runs one command line (without the program name); the process exit code.
int Executar(const QStringList &argumentos);

} // namespace Comandos
