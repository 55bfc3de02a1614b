#pragma once

class TArvore;

// The two tabs over the register tree: register maintenance and the open collection.
enum class TAba { Cadastro = 0, Movimento = 1 };

// Which of the main window's commands a selected line allows, on one tab. The window shows and
// enables its menus, tool bar and context menus from it; commands that are not built yet stay
// disabled whatever it says.
struct TEstadoMenus {
    enum TContexto { ContextoRaiz, ContextoEmpresa, ContextoVinculo, ContextoMovimento };

    bool NovoEmpresa = false;
    bool NovoTrabalhador = false;
    bool Alterar = false;
    bool Excluir = false;
    bool Localizar = true;
    // The participation entries, on the collection tab only; on the root they act on every line.
    bool ParticipacaoVisivel = false;
    bool MarcarVisivel = false;
    bool MarcarHabilitado = false;
    bool DesmarcarVisivel = false;
    bool DesmarcarHabilitado = false;
    bool RetirarFechamento = false;
    bool Simulacao = false;
    bool ImprimirGuia = false;
    TContexto Contexto = ContextoRaiz;
};

// The state for the tree's current line on the tab.
TEstadoMenus CalcularEstadoMenus(TAba aba, const TArvore &arvore);
