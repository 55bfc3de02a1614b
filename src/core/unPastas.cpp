#include "unPastas.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

namespace Pastas {

namespace {
QString g_programa;
}

QString Programa()
{
    if (!g_programa.isEmpty())
        return g_programa;
    const QString home = qEnvironmentVariable("TORV_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void DefinirPrograma(const QString &pasta) { g_programa = pasta.isEmpty() ? QString() : QDir::cleanPath(pasta); }

QString Caminho(const QString &relativo) { return Programa() + QLatin1Char('/') + relativo; }

void CriarPasta(const QString &caminho)
{
    QDir dir(caminho);
    if (!dir.exists())
        QDir().mkdir(caminho);
}

const QStringList &PastasTrabalho()
{
    static const QStringList pastas = {
        QStringLiteral("Arquivos"),
        QStringLiteral("Arquivos/Solicitacao de Saldo"),
        QStringLiteral("Arquivos/Solicitacao de Reenvio"),
        QStringLiteral("Arquivos/Saldo Rescisorio"),
        QStringLiteral("Arquivos/Guia Processada"),
        QStringLiteral("Arquivos/Guia Rescisoria"),
        QStringLiteral("Arquivos/Arquivo de Ocorrencia"),
    };
    return pastas;
}

void CriarPastasTrabalho()
{
    for (const QString &pasta : PastasTrabalho())
        CriarPasta(Caminho(pasta));
}

} // namespace Pastas
