#pragma once

#include "unChaveVinculo.h"
#include "unResultado.h"

#include <QHash>

class TVinculo;

// The rescission data of many bonds read with one query and handed to each bond as a run reaches
// it, so that a run over a whole collection does not read them one bond at a time.
class TRescisoesLidas
{
public:
    // Every bond's row, or one employer's when given.
    void Ler(const TChaveVinculo *empresa = nullptr);
    // Gives the bond its row, read before; false when there was none (the bond then reads its own
    // when asked). Each row is handed over once.
    bool Usar(TVinculo &vinculo);
    qsizetype Quantidade() const { return m_linhas.size(); }

private:
    QHash<TChaveVinculo, TResultado> m_linhas;
};
