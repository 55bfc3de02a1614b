// torvcli: the program's operations without windows.
#include "unComandos.h"

#include <QCoreApplication>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    if (Comandos::Desenha(argumentos)) {
        // A report drawn into a file needs fonts, never a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        return Comandos::Executar(app.arguments().mid(1));
    }
    QCoreApplication app(argc, argv);
    return Comandos::Executar(app.arguments().mid(1));
}
