// torvcli: the program's operations without windows.
#include "unComandos.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    return Comandos::Executar(app.arguments().mid(1));
}
