#include "uJanelasIniciais.h"

#include "uEntrada.h"
#include "uPrincipal.h"

void TJanelasIniciaisQt::MostrarEntrada()
{
    TfrmEntrada entrada;
    entrada.exec();
}

void TJanelasIniciaisQt::MostrarPrincipal()
{
    TfrmPrincipal principal;
    principal.ExecutarModal();
}

void TJanelasIniciaisQt::BaseAberta()
{
    m_sinais = std::make_unique<TEncerramentoPorSinal>();
}
