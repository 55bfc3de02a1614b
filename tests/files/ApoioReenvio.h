#pragma once

// Shared setup of the resend request tests: the register of the balance request tests (a
// responsible party, CNPJ and CEI employers, the sealing library), typed lines made from bar codes
// with their block check digits, and guides ready to list.
#include "ApoioSolicitacao.h"

#include "unEnvelopadorZEV.h"
#include "unSolicitacaoReenvio.h"

#include <algorithm>

namespace ApoioReenvio
{

using namespace ApoioSolicitacao;

// Bar codes of two guides (44 digits) and the day they were paid.
inline const QString CodigoA = QStringLiteral("85800000001234502392024071512345678901234567");
inline const QString CodigoB = QStringLiteral("85810000009876502392024081598765432109876543");
inline const TDateTime PagamentoA = Datas::Codificar(2024, 7, 15);
inline const TDateTime PagamentoB = Datas::Codificar(2024, 8, 20);

// The 48-digit typed line of a bar code: each 11-digit block followed by its check digit.
inline QString Linha(const QString &codigo)
{
    return TUtilitarios::LinhaDigitavel(codigo);
}

inline TGuiaReenvio Guia(int tipo, const QString &inscricao, TDateTime pagamento, const QString &codigo)
{
    return {.TipoInscricao = tipo,
            .Inscricao = inscricao,
            .DataPagamento = pagamento,
            .Campos = TGuiaReenvio::CamposDaLinha(Linha(codigo))};
}

class TTesteReenvio : public TTesteSolicitacao
{
protected:
    QString DestinoReenvio() const { return QDir(PastaSaida()).filePath(TSolicitacaoReenvio::NomeProposto()); }

    // The business-info fields of a sealed file, "chave=valor" in the order they were written.
    static QStringList CamposNegocio(const QString &envelope)
    {
        TEnvelopadorZEV envelopador;
        envelopador.Caminho = envelope;
        TDescricaoEnvelope descricao;
        if (!envelopador.Descrever(descricao))
            return {};
        auto propriedades = descricao.propriedades;
        std::stable_sort(propriedades.begin(), propriedades.end(),
                         [](const auto &a, const auto &b) { return a.indice < b.indice; });
        QStringList campos;
        const QString prefixo = QLatin1String(PrefixoCampoNegocio);
        for (const auto &p : propriedades)
            if (p.nome.startsWith(prefixo))
                campos << p.nome.mid(prefixo.size()) + QLatin1Char('=') + p.valor;
        return campos;
    }
    // The components of a sealed file, by name.
    static QStringList Componentes(const QString &envelope)
    {
        TEnvelopadorZEV envelopador;
        envelopador.Caminho = envelope;
        TDescricaoEnvelope descricao;
        QStringList nomes;
        if (envelopador.Descrever(descricao))
            for (const auto &c : descricao.componentes)
                nomes << c.nome;
        return nomes;
    }
};

} // namespace ApoioReenvio
