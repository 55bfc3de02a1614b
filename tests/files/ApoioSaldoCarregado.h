#pragma once

// Shared setup of the loaded-balance consultation tests: the collection's register (an employer
// with bonds A taking part, B out of the collection and C closed; a second employer with D taking
// part) with the accounts a balance load would have left, and B's second account carrying another
// name still to confirm.
#include "../calc/TesteMovimentoApoio.h"

#include "unConsultaSaldoCarregado.h"

namespace ApoioSaldoCarregado
{

using namespace ApoioMovimento;

// The bank's account numbers of the fixture.
inline constexpr qint64 NolvaA = 1;
inline constexpr qint64 NolvaB = 2;
inline constexpr qint64 NolvaBOutroNome = 3; // PIS situation 2, name change pending
inline constexpr qint64 NolvaC = 4;
inline constexpr qint64 NolvaD = 5;

class TTesteSaldoCarregado : public TTesteMovimento
{
protected:
    void SetUp() override
    {
        TTesteMovimento::SetUp();
        AtualizarVinculo(PisB, QStringLiteral("IC_ESTADO_MOVIMENTO = 0"));
        AtualizarVinculo(PisC, QStringLiteral("IC_ESTADO_MOVIMENTO = 2"));
        InserirConta(Chave(PisA, Admissao), NolvaA, 100.0, 1, 0, QStringLiteral("CARLOS ALVES"));
        InserirConta(Chave(PisB, Admissao), NolvaB, 50.0, 1, 0, QStringLiteral("ANA SOUZA"));
        InserirConta(Chave(PisB, Admissao), NolvaBOutroNome, 20.0, 2, 0, QStringLiteral("ANA SOUZA LIMA"));
        InserirConta(Chave(PisC, Admissao), NolvaC, 30.0, 1, 0, QStringLiteral("BEATRIZ ROCHA"));
        InserirConta(Chave(PisD, Admissao, CnpjOutra), NolvaD, 40.0, 1, 0, QStringLiteral("DANIEL DIAS"));
        Executar(QStringLiteral("UPDATE SFGTBG10_CONTA_EMPREGADO_FGTS SET DT_CREDITO_JUROS = '2024-05-10' WHERE ") +
                 Chave(PisA, Admissao).Condicao());
        Executar(QStringLiteral("INSERT INTO SFGTBG05_ALTERACAO_CADASTRAL (NU_TIPO_INSO_EMPRA, NU_INSCRICAO, NU_PIS, "
                                "NU_CATEGORIA, DT_ADMISSAO_VINCULO, NU_TIPO_ALTERACAO, DE_CONTEUDO_ANTERIOR, "
                                "IC_CONFIRMACAO, NU_EMPRESA_NOLVA_ALT_CADASTRAL, NU_EMPREGADO_NOLVA_ALT_CDSTL) VALUES "
                                "(1, %1, %2, 1, '2010-03-01', 406, 'ANA SOUZA LIMA', 'N', 900, %3)")
                     .arg(Cnpj)
                     .arg(PisB)
                     .arg(NolvaBOutroNome));
        // The rescission balances as the load set them: PIS situation 1 only.
        for (const auto &[pis, saldo] : {std::pair{PisA, 100}, std::pair{PisB, 50}, std::pair{PisC, 30}})
            AtualizarRescisao(pis,
                              QStringLiteral("VR_SALDO_RESCISORIO = %1, IC_ORIGEM_SALDO_RESCISORIO = 'C'").arg(saldo));
        AtualizarRescisao(PisD, QStringLiteral("VR_SALDO_RESCISORIO = 40, IC_ORIGEM_SALDO_RESCISORIO = 'C'"),
                          CnpjOutra);
    }

    int Contas(qint64 pis, qint64 cnpj = Cnpj) const
    {
        return static_cast<int>(
            Contar(QStringLiteral("SFGTBG10_CONTA_EMPREGADO_FGTS WHERE ") + Chave(pis, Admissao, cnpj).Condicao()));
    }
    int Alteracoes() const { return static_cast<int>(Contar(QStringLiteral("SFGTBG05_ALTERACAO_CADASTRAL"))); }
    // The bond's rescission balance and its origin, as "100.00 C".
    QString Rescisao(qint64 pis, qint64 cnpj = Cnpj) const
    {
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO "
                           "WHERE ") +
            Chave(pis, Admissao, cnpj).Condicao());
        return QStringLiteral("%1 %2").arg(r->Campo(0).AsFloat(), 0, 'f', 2).arg(r->Campo(1).AsString().trimmed());
    }
    // Every table the deletes touch, to compare before and after a refused or failed delete.
    QStringList Retrato() const
    {
        QStringList linhas;
        const char *consultas[] = {
            "SELECT NU_PIS, NU_EMPREGADO_NOLVA, VR_SALDO_RESCISORIO FROM SFGTBG10_CONTA_EMPREGADO_FGTS ORDER BY 1, 2",
            "SELECT NU_PIS, NU_EMPREGADO_NOLVA_ALT_CDSTL, IC_CONFIRMACAO FROM SFGTBG05_ALTERACAO_CADASTRAL ORDER BY 1",
            ("SELECT NU_PIS, VR_SALDO_RESCISORIO, IC_ORIGEM_SALDO_RESCISORIO FROM SFGTBG06_INFORMACAO_RESCISAO "
             "ORDER BY NU_PIS"),
            "SELECT NU_PIS, NU_INSCRICAO, IC_ESTADO_MOVIMENTO FROM SFGTBG04_VINCULO_EMPREGATICIO ORDER BY 1, 2",
        };
        for (const char *sql : consultas) {
            const TResultadoPtr r = Banco().OpenQuery(QLatin1String(sql));
            for (r->Primeiro(); !r->Fim(); r->Proximo())
                linhas << QStringLiteral("%1|%2|%3")
                              .arg(r->Campo(0).AsString(), r->Campo(1).AsString(), r->Campo(2).AsString());
        }
        return linhas;
    }
};

} // namespace ApoioSaldoCarregado
