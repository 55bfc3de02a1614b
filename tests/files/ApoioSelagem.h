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

// The real sealing, noting at each sealing which files the destination's folder shows the user
// (hidden ones aside): what a process killed at that moment would leave there.
class TSelagemQueOlha : public TSelagem
{
public:
    explicit TSelagemQueOlha(TSelagem &real, const QString &pastaUsuario) : m_real(real), m_pastaUsuario(pastaUsuario)
    {
    }
    bool ExportarTabela(const QString &pasta, const QString &tabela, const QString &selecao) override
    {
        return m_real.ExportarTabela(pasta, tabela, selecao);
    }
    bool Selar(const QString &pasta, const QString &nome, const QList<QPair<QString, QString>> &pares,
               const QStringList &componentes) override
    {
        Vistos << QDir(m_pastaUsuario).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
        return m_real.Selar(pasta, nome, pares, componentes);
    }
    QString UltimoCodigo() const override { return m_real.UltimoCodigo(); }

    QStringList Vistos;

private:
    TSelagem &m_real;
    QString m_pastaUsuario;
};
