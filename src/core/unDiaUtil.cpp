#include "unDiaUtil.h"

#include <cmath>

TDiaUtil::TDiaUtil(bool carregar)
{
    if (!carregar)
        return;
    DefinirDataSet(Banco().OpenQuery(QStringLiteral("SELECT DT_UTIL AS DATA FROM SFGTBT15_DIA_UTIL ")));
    TResultado &r = DataSet();
    for (r.Primeiro(); !r.Fim(); r.Proximo())
        m_dias.insert(static_cast<qint64>(std::floor(r.Campo(QStringLiteral("DATA")).AsDateTime())));
    r.Primeiro();
}

bool TDiaUtil::EhDiaUtil(TDateTime data) const { return m_dias.contains(static_cast<qint64>(std::floor(data))); }

TDateTime TDiaUtil::Procurar(TDateTime data, int passo) const
{
    const TDateTime dia = std::floor(data);
    for (int i = 0; i <= 7; ++i) {
        const TDateTime candidato = dia + i * passo;
        if (EhDiaUtil(candidato))
            return candidato;
    }
    return DataVazia;
}

TDateTime TDiaUtil::DiaUtilAnterior(TDateTime data) const { return Procurar(data, -1); }

TDateTime TDiaUtil::DiaUtilPosterior(TDateTime data) const { return Procurar(data, +1); }
