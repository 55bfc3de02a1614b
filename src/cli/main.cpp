// torvcli: the program's operations without windows.
#include "unComandos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <unistd.h>

namespace
{

// A graphical application wants a private runtime folder; without one it says so on the error
// output, which belongs to the command's own messages.
void GarantirPastaExecucao()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const QString pasta = QDir::tempPath() + QStringLiteral("/torvcli-runtime-%1").arg(::getuid());
    QDir().mkpath(pasta);
    QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(pasta));
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList argumentos;
    for (int i = 1; i < argc; ++i)
        argumentos << QString::fromLocal8Bit(argv[i]);
    if (Comandos::Desenha(argumentos)) {
        // A report drawn into a file needs fonts, never a screen.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        GarantirPastaExecucao();
        QGuiApplication app(argc, argv);
        return Comandos::Executar(app.arguments().mid(1));
    }
    QCoreApplication app(argc, argv);
    return Comandos::Executar(app.arguments().mid(1));
}
