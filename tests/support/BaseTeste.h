#pragma once

#include "unDialogos.h"
#include "unTDBUtils.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVector>
#include <gtest/gtest.h>

// Dialogs that record what the program showed and answer as the test tells them.
class TDialogosGravados : public TDialogos
{
public:
    struct TMensagem {
        QString texto;
        TTipoDialogo tipo;
        int botaoPadrao;
        int botoes;
    };

    int Mostrar(const QString &texto, TTipoDialogo tipo, int botaoPadrao, int botoes) override;
    void CaixaErroSistema(const QString &texto, const QString &titulo) override;
    QString TituloJanelaAtiva() const override { return tituloJanela; }
    QString NomeJanelaAtiva() const override { return nomeJanela; }
    QString NomeControleFoco() const override { return nomeControle; }
    void RecarregarArvore(int modo) override { arvoresRecarregadas << modo; }
    QString EscolherArquivoSalvar(const QString &titulo, const QString &pasta, const QString &nomeProposto,
                                  const QString &filtro) override
    {
        arquivosPedidos << QStringList{titulo, pasta, nomeProposto, filtro}.join(QLatin1Char('|'));
        return arquivoSalvar;
    }

    // The codes of the messages shown, in order ("CT0253", "990074").
    QStringList Codigos() const
    {
        QStringList codigos;
        for (const TMensagem &m : mensagens)
            codigos << m.texto.left(6);
        return codigos;
    }

    QVector<TMensagem> mensagens;
    QStringList caixasSistema; // "titulo|texto"
    QList<int> respostas;      // answers given in order; the default button once exhausted
    QList<int> arvoresRecarregadas;
    QStringList arquivosPedidos; // "titulo|pasta|nomeProposto|filtro"
    QString arquivoSalvar;       // the path chosen when a file to save is asked; empty gives up
    QString tituloJanela;
    QString nomeJanela;
    QString nomeControle;
};

// A temporary program folder holding TORC.ini and a copy of the delivered database, opened as
// the process-wide database; the recording dialogs installed. Each test gets a fresh copy.
class TBaseTeste : public ::testing::Test
{
public:
    // Prepares a program folder (database copy and TORC.ini) without opening it.
    static void PrepararPasta(const QString &pasta, const QStringList &linhasIni = {QStringLiteral("LOGSQL=N")});

protected:
    void SetUp() override;
    void TearDown() override;

    TDBUtils &Banco() const;
    QString Pasta() const { return m_pasta.path(); }
    // Runs a statement (setup of a case) and a count query.
    void Executar(const QString &sql) const;
    qint64 Contar(const QString &tabelaCondicao) const;
    // The findings recorded under a file type, as "line:code" in line order.
    QStringList AchadosDoArquivo(int tipoArquivo) const;

    TDialogosGravados dialogos;

private:
    QTemporaryDir m_pasta;
};
