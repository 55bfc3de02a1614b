#pragma once

#include "unDatas.h"

#include <QHash>
#include <QList>
#include <QString>

class TDBUtils;

// The deposit rates by category (SFGTBT14_ALIQUOTA_CALCULO_DPSTO), read whole once: a run over
// many bonds answers every rate and minimum from memory. The table holds a few dozen rows.
class TAliquotas
{
public:
    // Reads every row; an earlier reading is replaced.
    void Carregar(TDBUtils &banco);

    // The row in force for the category at a competence: the newest one that starts in that month
    // or before it. The pay minimum when remuneracao, the balance minimum otherwise; both 0 when
    // no row applies or the competence is not a valid date.
    void Vigente(int categoria, bool remuneracao, TDateTime competencia, double &minimo, double &aliquota) const;

private:
    struct TLinha {
        QString inicio; // "yyyyMM", compared as text like the month asked for
        double aliquota = 0.0;
        double remuneracaoMinima = 0.0;
        double saldoMinimo = 0.0;
    };
    QHash<int, QList<TLinha>> m_categorias; // newest first
};
