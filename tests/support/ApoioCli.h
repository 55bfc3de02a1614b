#pragma once

// torvcli run as a process on a program folder, as the tests of every command drive it.
#include <QProcess>
#include <QString>
#include <QStringList>

struct TSaidaTorvcli {
    bool terminou = false; // false when it did not end within the wait
    int codigo = -1;
    QString saida;
    QString erro;
};

inline TSaidaTorvcli RodarTorvcli(const QString &pasta, const QStringList &argumentos,
                                  const QString &programa = QStringLiteral(TORVCLI))
{
    QProcess processo;
    processo.start(programa, QStringList{QStringLiteral("--pasta"), pasta} + argumentos);
    TSaidaTorvcli s;
    s.terminou = processo.waitForFinished(60000);
    s.codigo = processo.exitCode();
    s.saida = QString::fromUtf8(processo.readAllStandardOutput());
    s.erro = QString::fromUtf8(processo.readAllStandardError());
    return s;
}
