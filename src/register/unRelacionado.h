#pragma once

#include <memory>

// The related record of a row (a bond's employer, an account's worker...): created on first use
// and, while the owner's Carregar flag is set, loaded by the given step; freed with the row.
template <class T, class Carga> T &Relacionado(std::unique_ptr<T> &registro, bool carregar, Carga carga)
{
    if (!registro) {
        registro = std::make_unique<T>();
        if (carregar)
            carga(*registro);
    }
    return *registro;
}
