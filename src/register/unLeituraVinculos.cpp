#include "unLeituraVinculos.h"

#include "unNegocio.h"
#include "unRescisao.h"
#include "unTContaSaldoTrabalhador.h"
#include "unVinculo.h"

void TLeituraVinculos::LerAliquotas()
{
    m_aliquotas.Carregar(*BancoDados());
}

void TLeituraVinculos::Ler(const TChaveVinculo *empresa, bool saldos)
{
    LerAliquotas();
    m_rescisoes.Ler(empresa);
    const int tipo = empresa ? empresa->TipoInscricao : 0;
    const qint64 inscricao = empresa ? empresa->Inscricao : 0;
    TContaSaldoTrabalhador contas;
    m_gravacoes.clear();
    for (const auto &[chave, data] : contas.UltimasGravacoes({1, 2, 3}, tipo, inscricao))
        m_gravacoes.insert(chave, data);
    m_gravacoesLidas = true;
    m_saldos.clear();
    if (saldos) {
        for (const auto &[chave, soma] : contas.SaldosPorVinculo(tipo, inscricao))
            m_saldos.insert(chave, soma);
    }
    m_saldosLidos = saldos;
}

void TLeituraVinculos::Preparar(TVinculo &vinculo)
{
    m_rescisoes.Usar(vinculo);
    vinculo.Rescisao().DefinirAliquotas(&m_aliquotas);
    const TChaveVinculo chave = vinculo.Chave();
    if (m_gravacoesLidas)
        vinculo.DefinirUltimaGravacaoContas(m_gravacoes.value(chave, DataVazia));
    if (m_saldosLidos) {
        const auto soma = m_saldos.constFind(chave);
        vinculo.DefinirSaldoContas(soma == m_saldos.cend() ? std::nullopt : std::optional<double>(*soma));
    }
}
