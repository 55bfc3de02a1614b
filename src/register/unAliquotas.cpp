#include "unAliquotas.h"

#include "unTDBUtils.h"
#include "unUtilitarios.h"

void TAliquotas::Carregar(TDBUtils &banco)
{
    m_categorias.clear();
    const TResultadoPtr r = banco.OpenQuery(
        QStringLiteral("SELECT NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA, MM_COMPETENCIA_ALIQUOTA, PC_ALIQUOTA, "
                       "VR_REMUNERACAO_MINIMA, VR_SALDO_RESCISORIO_MINIMO FROM SFGTBT14_ALIQUOTA_CALCULO_DPSTO "
                       "ORDER BY NU_CATEGORIA, AA_COMPETENCIA_ALIQUOTA desc, MM_COMPETENCIA_ALIQUOTA desc"));
    for (r->Primeiro(); !r->Fim(); r->Proximo()) {
        TLinha linha;
        linha.inicio = QString::number(r->Campo(1).AsInteger()) +
                       QStringLiteral("%1").arg(r->Campo(2).AsInteger(), 2, 10, QLatin1Char('0'));
        linha.aliquota = r->Campo(3).AsFloat();
        linha.remuneracaoMinima = r->Campo(4).AsFloat();
        linha.saldoMinimo = r->Campo(5).AsFloat();
        m_categorias[static_cast<int>(r->Campo(0).AsInteger())].append(linha);
    }
}

void TAliquotas::Vigente(int categoria, bool remuneracao, TDateTime competencia, double &minimo, double &aliquota) const
{
    minimo = 0.0;
    aliquota = 0.0;
    if (TUtilitarios::AvaliarData(competencia) != 0 || Datas::Vazia(competencia))
        return;
    const auto linhas = m_categorias.constFind(categoria);
    if (linhas == m_categorias.constEnd())
        return;
    const QString mes = Datas::Formatar(competencia, QStringLiteral("yyyyMM"));
    for (const TLinha &linha : *linhas) {
        if (linha.inicio <= mes) {
            minimo = remuneracao ? linha.remuneracaoMinima : linha.saldoMinimo;
            aliquota = linha.aliquota;
            return;
        }
    }
}
