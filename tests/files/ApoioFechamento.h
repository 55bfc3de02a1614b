#pragma once

// A small collection ready to close (only A takes part, every party with the fields the bank's
// checks ask for), the sealing installed, and the closing run into the test's folder.
#include "../calc/TesteMovimentoApoio.h"

#include "unEnvelope.h"
#include "unFechamento.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"
#include "unTArqRescisorio.h"
#include "unTarefa.h"
#include "unTexto1252.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TTesteFechamento : public ApoioMovimento::TTesteMovimento
{
protected:
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        SoOPrimeiroParticipa();
        // Parties with every field the bank's checks ask for.
        Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET SG_UF = 'SP', DE_LOGRADOURO = 'RUA DAS FLORES 100', "
                                "NO_BAIRRO = 'CENTRO', NU_CEP = 1310100, NO_LOCALIDADE = 'SAO PAULO', NU_DDD = 11, "
                                "NU_TELEFONE = 33334444, NO_CONTATO = 'MARIA SOUZA', "
                                "CO_ENDERECO_VIRTUAL_CONTATO = 'contato@exemplo.com.br'"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORV_ZEVSELO), Pasta() + QStringLiteral("/libzevselo.so")));
        InstalarSelagem(&TSelagemEnvelope::Padrao());
        ASSERT_TRUE(m_saida.isValid());
    }
    void TearDown() override
    {
        InstalarSelagem(nullptr);
        TTesteMovimento::TearDown();
    }

    QString Destino() const { return m_saida.filePath(QStringLiteral("GuiaTORV.KDF")); }

    // The closing job as the window runs it, into the test's folder.
    bool Fechar(TGeracaoRescisorio &geracao, TAcompanhamento &acompanhamento) const
    {
        geracao.Destino = Destino();
        return geracao.Executar(acompanhamento);
    }
    bool Fechar(TGeracaoRescisorio &geracao) const
    {
        TAcompanhamento ninguem;
        return Fechar(geracao, ninguem);
    }

    // The lines of the guide file inside the sealed file.
    QStringList LinhasSeladas(const QString &identificador) const
    {
        QTemporaryDir aberto;
        if (!ExtrairDoEnvelope(Destino(), identificador, TArqRescisorio::NomeComponente(), aberto.path()))
            return {};
        QFile arquivo(QDir(aberto.path()).filePath(TArqRescisorio::NomeComponente()));
        if (!arquivo.open(QIODevice::ReadOnly))
            return {};
        return Texto1252::DividirLinhas(Texto1252::Decodificar(arquivo.readAll()));
    }

    // Closes the collection (only A: one employer, one bond) and reads its guide file back.
    void FecharLendo(QString &identificador, QStringList &linhas) const
    {
        TGeracaoRescisorio geracao;
        ASSERT_TRUE(Fechar(geracao)) << geracao.Mensagem.toStdString();
        identificador = geracao.Identificador;
        linhas = LinhasSeladas(identificador);
        ASSERT_EQ(linhas.size(), 6);
    }

    QTemporaryDir m_saida;
};
