#pragma once

// Shared setup of the collection tests: a responsible party, an employer with three bonds and a
// second employer with one, all taking part in a collection paid on 15/07/2024, and a calculation
// stand-in whose outcome each test chooses per worker.
#include "../register/ApoioVinculo.h"

#include "unArvore.h"
#include "unMovimento.h"
#include "unNegocio.h"

#include <QHash>

namespace ApoioMovimento
{

using namespace ApoioVinculo;

inline const TDateTime Admissao = Data(2010, 3, 1);
inline const TDateTime Pagamento = Data(2024, 7, 15);
inline constexpr qint64 CnpjResponsavel = ApoioCadastro::CnpjC;
inline constexpr qint64 PisD = 20000000013;

// What the stand-in answers for one worker.
struct TCasoCalculo {
    bool ok = true;
    int erro = 0;
    double total = 100.0;
    double baseMulta = 1000.0;
};

// A calculation whose outcome is chosen per PIS, or per admission date where one is given (a
// worker's bonds); every other bond totals 100.00 with its fine base at 1,000.00. The total is
// spread over the deposits of the four portions.
class TCalculoFalso : public TCalculoSimulacao
{
public:
    explicit TCalculoFalso(QHash<qint64, TCasoCalculo> casos, QHash<TDateTime, TCasoCalculo> porAdmissao = {})
        : m_casos(std::move(casos)), m_porAdmissao(std::move(porAdmissao))
    {
    }

    bool Calcular(TVinculo &vinculo) override
    {
        m_caso = m_porAdmissao.value(vinculo.DataAdmissao, m_casos.value(vinculo.PIS));
        m_parcelas = {};
        for (TParcela &p : m_parcelas) {
            p.Deposito = m_caso.total / 4;
            p.Ok = m_caso.ok;
        }
        m_parcelas[3].ParcelaBase = m_caso.baseMulta;
        return m_caso.ok;
    }
    int Erro() const override { return m_caso.erro; }
    const std::array<TParcela, 4> &Parcelas() const override { return m_parcelas; }
    double Total() const override { return m_caso.total; }

private:
    QHash<qint64, TCasoCalculo> m_casos;
    QHash<TDateTime, TCasoCalculo> m_porAdmissao;
    TCasoCalculo m_caso;
    std::array<TParcela, 4> m_parcelas{};
};

inline TFabricaCalculo Falso(const QHash<qint64, TCasoCalculo> &casos = {},
                             const QHash<TDateTime, TCasoCalculo> &porAdmissao = {})
{
    return [casos, porAdmissao] { return std::make_unique<TCalculoFalso>(casos, porAdmissao); };
}

class TTesteMovimento : public TTesteVinculo
{
protected:
    void SetUp() override
    {
        TTesteVinculo::SetUp();
        Executar(QStringLiteral("INSERT INTO SFGTBG02_EMPRESA (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NO_RAZAO_SOCIAL, "
                                "IC_ESTADO_EMPRESA) VALUES (1, %1, 'ESCRITORIO RESPONSAVEL', 'R')")
                     .arg(CnpjResponsavel));
        Executar(QStringLiteral("INSERT INTO SFGTBG01_ABERTURA_RECOLHIMENTO (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, "
                                "DT_PAGAMENTO) VALUES (1, %1, '2024-07-15')")
                     .arg(CnpjResponsavel));
        DataPagamento = Pagamento;
        for (const qint64 pis : {PisA, PisB, PisC})
            GravarVinculo(pis, Admissao, EstadoMovimento::Participando);
        InserirEmpresa(CnpjOutra, 515);
        GravarVinculoOutra(PisD);
    }
    void TearDown() override
    {
        DataPagamento = DataVazia;
        DataEdital = DataVazia;
        TTesteVinculo::TearDown();
    }

    // A valid bond of the second employer, taking part.
    void GravarVinculoOutra(qint64 pis) const
    {
        TTrabalhador t;
        Preencher(t, pis, Admissao);
        t.Vinculo().Inscricao = CnpjOutra;
        t.Vinculo().Rescisao().Inscricao = CnpjOutra;
        ASSERT_TRUE(t.Gravar()) << t.Mensagem.toStdString();
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET IC_ESTADO_MOVIMENTO = 1 WHERE %1")
                     .arg(Chave(pis, Admissao, CnpjOutra).Condicao()));
    }

    // Only A takes part: it ends after the payment date and needs no index; the payment dates of
    // July 2024 have their late indices.
    void SoOPrimeiroParticipa() const
    {
        AtualizarVinculo(PisA, QStringLiteral("DT_MOVIMENTACAO_VINCULO = '2024-08-05'"));
        for (const qint64 pis : {PisB, PisC})
            AtualizarVinculo(pis, QStringLiteral("IC_ESTADO_MOVIMENTO = 0"));
        AtualizarVinculo(PisD, QStringLiteral("IC_ESTADO_MOVIMENTO = 0"), CnpjOutra);
        for (const char *dia : {"2024-07-15", "2024-07-16"})
            Executar(QStringLiteral("INSERT INTO SFGTBT18_INDICE_PRORATA (DT_EDITAL_PRORATA, DT_RECOLHIMENTO_PRORATA, "
                                    "IN_ATRASO_MES, IN_ATRASO_1_MES, IN_ATRASO_2_MESES) VALUES ('2024-07-01', '%1', "
                                    "0.01, 0.02, 0.03)")
                         .arg(QLatin1String(dia)));
    }

    void AtualizarVinculo(qint64 pis, const QString &atribuicao, qint64 cnpj = Cnpj) const
    {
        Executar(QStringLiteral("UPDATE SFGTBG04_VINCULO_EMPREGATICIO SET %1 WHERE %2")
                     .arg(atribuicao, Chave(pis, Admissao, cnpj).Condicao()));
    }
    void AtualizarRescisao(qint64 pis, const QString &atribuicao, qint64 cnpj = Cnpj) const
    {
        Executar(QStringLiteral("UPDATE SFGTBG06_INFORMACAO_RESCISAO SET %1 WHERE %2")
                     .arg(atribuicao, Chave(pis, Admissao, cnpj).Condicao()));
    }

    int EstadoGravado(qint64 pis, qint64 cnpj = Cnpj) const
    {
        return Valor(QStringLiteral("IC_ESTADO_MOVIMENTO"),
                     QStringLiteral("SFGTBG04_VINCULO_EMPREGATICIO WHERE ") + Chave(pis, Admissao, cnpj).Condicao())
            .toInt();
    }
    // The findings of file type 3 as "PIS:code", in PIS order.
    QStringList Inconsistencias() const
    {
        QStringList linhas;
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT CO_PIS_INCONSISTENCIA, NU_MENSAGEM FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                           "WHERE NU_ARQUIVO = 3 ORDER BY CO_PIS_INCONSISTENCIA, NU_MENSAGEM"));
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            linhas << QStringLiteral("%1:%2").arg(r->Campo(0).AsString().trimmed()).arg(r->Campo(1).AsInteger());
        return linhas;
    }
};

} // namespace ApoioMovimento
