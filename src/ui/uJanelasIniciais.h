#pragma once

#include "uSinais.h"
#include "unSistema.h"

#include <memory>

// The entry and main windows of the start sequence, on widgets.
class TJanelasIniciaisQt : public TJanelasIniciais {
public:
    void MostrarEntrada() override;
    void MostrarPrincipal() override;
    void BaseAberta() override;

private:
    std::unique_ptr<TEncerramentoPorSinal> m_sinais;
};
