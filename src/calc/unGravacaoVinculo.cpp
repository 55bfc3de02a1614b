/*
 * Stores a typed bond through TTrabalhador. Incluir calls Gravar, ApagaComplementos tells whether
 * an alteration drops the complements, and Alterar deletes them and rewrites the worker in one
 * transaction.
 */
#include "unGravacaoVinculo.h"

#include "unExcecoes.h"
#include "unRescisao.h"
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

bool ApagaComplementos(TTrabalhador &trabalhador)
{
    // The date is tested first, so the complement query runs only when a collective agreement date
    // is set.
    return trabalhador.Vinculo().Rescisao().DataDissidio > 0 && TemComplementos(trabalhador);
}

bool Alterar(TTrabalhador &trabalhador, bool removerComplementos)
{
    try {
        TTransacao transacao(*BancoDados());
        if (removerComplementos) {
            TComplementoSaldo complementos;
            complementos.DefinirChave(trabalhador.Vinculo().Chave());
            // The deleted count is not checked, so a bond without complements still goes on.
            complementos.Excluir(true, true);
        }
        // Raised so that this failure also reports "0144" through the catch.
        if (!trabalhador.Alterar(false))
            throw EBancoDados(QStringLiteral("vínculo não alterado"));
        transacao.Confirmar();
    } catch (const EErro &) {
        trabalhador.Mensagem = QStringLiteral("0144");
        return false;
    }
    return true;
}

} // namespace GravacaoVinculo
