#pragma once

#include "unNegocio.h"

#include <QSet>

// The business days of the index tables, loaded whole for the due-date arithmetic.
class TDiaUtil : public TNegocio {
public:
    explicit TDiaUtil(bool carregar);

    void LiberarObjetos() override {}
    // The date when it is a business day, else the nearest earlier (later) one within seven
    // days; the empty date when none of the eight dates is a business day.
    TDateTime DiaUtilAnterior(TDateTime data) const;
    TDateTime DiaUtilPosterior(TDateTime data) const;
    bool EhDiaUtil(TDateTime data) const;

private:
    TDateTime Procurar(TDateTime data, int passo) const;
    QSet<qint64> m_dias;
};
