#pragma once

// torvcli run as a process on a program folder, as the tests of every command drive it.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "unCsv.h"

struct TSaidaTorvcli {
    bool terminou = false; // false when it did not end within the wait
    int codigo = -1;
    QString saida;
    QString erro;
    QByteArray bruta; // the output's bytes as written
};

inline TSaidaTorvcli RodarTorvcli(const QString &pasta, const QStringList &argumentos,
                                  const QString &programa = QStringLiteral(TORVCLI))
{
    QProcess processo;
    processo.start(programa, QStringList{QStringLiteral("--pasta"), pasta} + argumentos);
    TSaidaTorvcli s;
    s.terminou = processo.waitForFinished(60000);
    s.codigo = processo.exitCode();
    s.bruta = processo.readAllStandardOutput();
    s.saida = QString::fromUtf8(s.bruta);
    s.erro = QString::fromUtf8(processo.readAllStandardError());
    return s;
}

// The rows of a --csv output, header first; empty when it does not start with the UTF-8 mark or
// its rows differ in their number of fields.
inline QList<QStringList> LinhasCsv(const TSaidaTorvcli &s)
{
    if (!s.bruta.startsWith("\xEF\xBB\xBF"))
        return {};
    const QList<QStringList> linhas = TCsv::Ler(s.saida);
    for (const QStringList &linha : linhas)
        if (linha.size() != linhas.first().size())
            return {};
    return linhas;
}
