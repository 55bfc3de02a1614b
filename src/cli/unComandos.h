#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace Comandos {

// One command of torvcli: its words (for example "referencia importar"), a line of help and
// what it runs with the remaining arguments; the exit code.
struct TComando {
    QString nome;
    QString ajuda;
    std::function<int(const QStringList &argumentos)> executar;
};

// Each source file of commands registers its own with a static TRegistro.
struct TRegistro {
    explicit TRegistro(TComando comando);
};

QTextStream &Saida();
QTextStream &Erro();

// Prints the findings of a file type, one per line ("linha N", code, text, content); their number.
int ListarAchados(int tipoArquivo);

// Runs one command line (without the program name); the process exit code.
int Executar(const QStringList &argumentos);

} // namespace Comandos
