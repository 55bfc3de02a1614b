#pragma once

#include <QStringList>
#include <QTextStream>
#include <functional>

class TCsv;
class TTarefa;

namespace Comandos
{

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

// A command that draws (a report into a PDF file) registers its name here too: it runs with the
// fonts of a graphical application, without a screen.
struct TRegistroDesenho {
    explicit TRegistroDesenho(const QString &nome);
};
// Whether the command line (without the program name) runs a command that draws.
bool Desenha(const QStringList &argumentos);

QTextStream &Saida();
QTextStream &Erro();

// The one file a command reads: its absolute path; empty, with the exit code in saida, when the
// arguments are not one file name (2, after the usage line) or the file does not exist (1).
QString ArquivoUnico(const QStringList &argumentos, const char *uso, int &saida);

// Prints a table as CSV (with its byte order mark, so that the output redirected to a file opens
// right in a spreadsheet); the exit code 0.
int SaidaCsv(const TCsv &csv);
// Takes a flag (such as "--csv") out of the arguments; whether it was there.
bool RetirarOpcao(QStringList &argumentos, const QString &opcao);

// Runs a long job with its phases shown on the error output when it is a terminal; the job's result.
bool ExecutarTarefa(TTarefa &tarefa, const QStringList &rotulos);

// Prints the message code and its text on the error output, and under it why; returns 1, the
// exit code of a refusal.
int Recusado(const QString &codigo, const QString &motivo = QString());

// Prints the findings of a file type, one per line ("linha N", code, text, content); their number.
int ListarAchados(int tipoArquivo);

// Runs one command line (without the program name); the process exit code.
int Executar(const QStringList &argumentos);

} // namespace Comandos
