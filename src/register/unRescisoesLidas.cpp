#include "unRescisoesLidas.h"

#include "unRescisao.h"
#include "unUtilitarios.h"
#include "unVinculo.h"

#include <memory>

void TRescisoesLidas::Ler(const TChaveVinculo *empresa)
{
    TRescisao modelo;
    QString sql = modelo.Select + QLatin1Char(' ') + modelo.From;
    if (empresa)
        sql += QStringLiteral(" WHERE NU_TIPO_INSO_EMPRA = ") + TUtilitarios::SqlInteiro(empresa->TipoInscricao) +
               QStringLiteral(" AND NU_INSCRICAO = ") + TUtilitarios::SqlInteiroLongo(empresa->Inscricao);
    const TResultadoPtr r = BancoDados()->OpenQuery(sql);
    m_linhas.clear();
    m_linhas.reserve(r->Quantidade());
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        TResultado linha(r->Colunas());
        linha.AdicionarLinha(r->Linha());
        m_linhas.insert(TChaveVinculo::DaLinha(*r), std::move(linha));
    }
}

bool TRescisoesLidas::Usar(TVinculo &vinculo)
{
    const auto linha = m_linhas.find(vinculo.Chave());
    if (linha == m_linhas.end())
        return false;
    // The checks read the bond's movement from the bond itself, so the data need not read the
    // bond again either.
    vinculo.Carregar = false;
    TRescisao &rescisao = vinculo.Rescisao();
    vinculo.Carregar = true;
    rescisao.Carregar = false;
    rescisao.DefinirDataSet(std::make_unique<TResultado>(std::move(linha.value())));
    rescisao.Primeiro();
    m_linhas.erase(linha);
    return true;
}
