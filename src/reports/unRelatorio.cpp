#include "unRelatorio.h"

void TRelatorio::AdicionarGrupo(const QString &titulo)
{
    Grupos.append(TGrupoRelatorio{titulo, {}});
}

void TRelatorio::AdicionarLinha(const QStringList &celulas)
{
    if (Grupos.isEmpty())
        Grupos.append(TGrupoRelatorio{});
    Grupos.last().Linhas.append(celulas);
}

int TRelatorio::QuantidadeLinhas() const
{
    int total = 0;
    for (const TGrupoRelatorio &grupo : Grupos)
        total += static_cast<int>(grupo.Linhas.size());
    return total;
}
