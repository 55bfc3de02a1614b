#pragma once

// A collection ready to close: only the first bond takes part, the parties carry every field the
// bank's checks ask for, and the sealing library sits in the program folder; the closing job
// writes its sealed file into the test's own folder.
#include "../calc/TesteMovimentoApoio.h"

#include "unFechamento.h"
#include "unSelagem.h"
#include "unSelagemEnvelope.h"
#include "unTarefa.h"

#include <QFile>
#include <QTemporaryDir>

namespace ApoioMovimento
{

class TTesteFechamento : public TTesteMovimento
{
protected:
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        SoOPrimeiroParticipa();
        CompletarEmpresas();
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

    QTemporaryDir m_saida;
};

} // namespace ApoioMovimento
