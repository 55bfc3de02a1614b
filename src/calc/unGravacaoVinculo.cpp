#include "unGravacaoVinculo.h"

#include "unTComplementoSaldo.h"
#include "unTrabalhador.h"
#include "unTransacao.h"
#include "unVinculo.h"

namespace GravacaoVinculo
{

bool TemComplementos(TTrabalhador &trabalhador)
{
    TComplementoSaldo complementos;
    complementos.DefinirChave(trabalhador.Vinculo().Chave());
    return complementos.ExisteComplemento();
}

bool Incluir(TTrabalhador &trabalhador)
{
    return trabalhador.Gravar();
}

void Alterar(TTrabalhador &trabalhador, bool removerComplementos)
{
    TTransacao transacao(*BancoDados());
    if (removerComplementos) {
        TComplementoSaldo complementos;
        complementos.DefinirChave(trabalhador.Vinculo().Chave());
        complementos.Excluir(true, true);
    }
    trabalhador.Alterar(false);
    transacao.Confirmar();
}

} // namespace GravacaoVinculo
