/*
 * Works out, from the tree's current line and the chosen tab, which commands the main window shows
 * and enables. CalcularEstadoMenus returns the defaults for an empty tree, hands the collection
 * tab to EstadoNoMovimento, and on the register tab picks the context and the new, alter, delete
 * and guide commands by the line's level and icon.
 */
#include "uEstadoMenus.h"

#include "unArvore.h"

namespace
{

// A line takes part in the collection when its icon is either of the two marked icons.
bool IconeParticipando(int icone)
{
    return icone == IconeArvore::EmpresaMarcada || icone == IconeArvore::VinculoMarcado;
}

void EstadoNoMovimento(const TArvore &arvore, TEstadoMenus &estado)
{
    using namespace EstadoMovimento;
    const TRecArvore &linha = arvore.Atual();
    estado.Contexto = TEstadoMenus::ContextoMovimento;
    estado.ParticipacaoVisivel = true;
    if (linha.Nivel == 0) {
        estado.MarcarVisivel = true;
        // On the root every count is made with the second argument false: Marcar is enabled only
        // when some line is outside, Desmarcar and Simulacao only when some line participates.
        estado.MarcarHabilitado = arvore.ContarEstados({Fora}, false) > 0;
        estado.Simulacao = arvore.ContarEstados({Participando}, false) > 0;
        estado.DesmarcarVisivel = true;
        estado.DesmarcarHabilitado = estado.Simulacao;
        estado.RetirarFechamento = arvore.ContarEstados({Fechado, Processado}, false) > 0;
        return;
    }
    // Worked out before the participation check because both the participating branch and the
    // employer branch below use it.
    const bool fechamentoNaEmpresa = linha.EhEmpresa() && arvore.ContarEstados({Fechado, Processado}, true) > 0;
    if (IconeParticipando(linha.Icone)) {
        estado.DesmarcarVisivel = estado.DesmarcarHabilitado = true;
        estado.Simulacao = true;
        estado.RetirarFechamento = fechamentoNaEmpresa;
        return;
    }
    estado.MarcarVisivel = true;
    // The order of the checks matters: a name-change line only loses Localizar and a closed line
    // only gains RetirarFechamento, so neither can reach the employer or bond branches that enable
    // Marcar.
    if (linha.EhAlteracaoNome()) {
        estado.Localizar = false;
    } else if (linha.Fechada()) {
        estado.RetirarFechamento = true;
    } else if (linha.EhEmpresa()) {
        // An employer can be marked only when it has at least one bond.
        estado.MarcarHabilitado = arvore.QuantidadeVinculosEmpresa() > 0;
        estado.RetirarFechamento = fechamentoNaEmpresa;
    } else {
        estado.MarcarHabilitado = true;
    }
}

} // namespace

TEstadoMenus CalcularEstadoMenus(TAba aba, const TArvore &arvore)
{
    TEstadoMenus estado;
    if (arvore.Quantidade() == 0)
        return estado;
    const TRecArvore &linha = arvore.Atual();
    if (aba == TAba::Movimento) {
        EstadoNoMovimento(arvore, estado);
        return estado;
    }
    // Level 0 is the root, 1 an employer, and any deeper level a bond.
    estado.Contexto = linha.Nivel == 0   ? TEstadoMenus::ContextoRaiz
                      : linha.Nivel == 1 ? TEstadoMenus::ContextoEmpresa
                                         : TEstadoMenus::ContextoVinculo;
    estado.NovoEmpresa = linha.Nivel == 0;
    estado.NovoTrabalhador = linha.Nivel == 1;
    estado.Alterar = !linha.Fechada();
    estado.Excluir = linha.Nivel > 0;
    estado.ImprimirGuia = linha.Icone == IconeArvore::VinculoProcessado;
    return estado;
}
