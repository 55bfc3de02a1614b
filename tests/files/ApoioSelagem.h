#pragma once

// A sealing that always fails, as a full disk or a missing library would: it still removes the
// components, as the real one does in every case.
#include "unSelagem.h"

#include <QDir>
#include <QFile>

class TSelagemQueFalha : public TSelagem
{
public:
    bool ExportarTabela(const QString &, const QString &, const QString &) override { return true; }
    bool Selar(const QString &pasta, const QString &, const QList<QPair<QString, QString>> &,
               const QStringList &componentes) override
    {
        for (const QString &c : componentes)
            QFile::remove(QDir(pasta).filePath(c));
        return false;
    }
    QString UltimoCodigo() const override { return QStringLiteral("0491"); }
};
