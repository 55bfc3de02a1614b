#pragma once

#include "uEntrada.h"
#include "uSinais.h"
#include "unSistema.h"

#include <memory>

// What the first-run window's options do in the program.
TfrmEntrada::TAcoes AcoesEntrada();

// The entry and main windows of the start sequence, on widgets.
class TJanelasIniciaisQt : public TJanelasIniciais {
public:
    void MostrarEntrada() override;
    void MostrarPrincipal() override;
    void BaseAberta() override;

private:
    std::unique_ptr<TEncerramentoPorSinal> m_sinais;
};
