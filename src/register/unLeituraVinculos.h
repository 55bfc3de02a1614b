#pragma once

#include "unAliquotas.h"
#include "unChaveVinculo.h"
#include "unRescisoesLidas.h"

#include <QHash>

class TVinculo;

// What checking or computing many bonds needs beyond the bonds themselves, read with one query per
// table and handed to each bond as a run reaches it: the rescission rows, the deposit rates, the
// newest load date of the accounts and, when asked, the sums of their balances. A run over a whole
// collection thus reads nothing one bond at a time.
class TLeituraVinculos
{
public:
    // The rates alone: enough for a run over one bond, which reads the rest of it itself.
    void LerAliquotas();
    // Everything, for every bond or one employer's (empresa's type and inscription).
    void Ler(const TChaveVinculo *empresa, bool saldos);
    // Gives the bond what was read for it.
    void Preparar(TVinculo &vinculo);

    const TAliquotas &Aliquotas() const { return m_aliquotas; }
    qsizetype Quantidade() const { return m_rescisoes.Quantidade(); }

private:
    TRescisoesLidas m_rescisoes;
    TAliquotas m_aliquotas;
    QHash<TChaveVinculo, TDateTime> m_gravacoes; // newest load of the accounts in situations 1 to 3
    QHash<TChaveVinculo, double> m_saldos;       // bonds whose accounts hold a balance
    bool m_gravacoesLidas = false;
    bool m_saldosLidos = false;
};
