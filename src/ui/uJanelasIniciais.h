#pragma once

#include "unSistema.h"

// The entry and main windows of the start sequence, on widgets.
class TJanelasIniciaisQt : public TJanelasIniciais {
public:
    void MostrarEntrada() override;
    void MostrarPrincipal() override;
};
