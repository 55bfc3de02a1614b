#include "unSelagem.h"

namespace
{
TSelagem *g_selagem = nullptr;
} // namespace

TSelagem *Selagem()
{
    return g_selagem;
}

void InstalarSelagem(TSelagem *selagem)
{
    g_selagem = selagem;
}
