#pragma once

#include "unCalculoRegistro.h"

class QWidget;

// Shows the calculation memo of the bonds the filter names in the print preview; the coded
// message when no collection is open ("FE0062") or no bond is found ("FE0108").
void MostrarMemoriaCalculo(QWidget *pai, const TFiltroCalculo &filtro);
