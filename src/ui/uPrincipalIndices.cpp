// The main window's index package command.
#include "uPrincipal.h"

#include "uImportarIndices.h"
#include "unNegocio.h"

void TfrmPrincipal::ImportarIndicesFgts()
{
    HabilitarJanela(false);
    const bool importou = ::ImportarIndices(this);
    HabilitarJanela(true);
    if (!importou)
        return;
    // The open collection may have been discarded and the edict changed.
    CarregarDataEdital();
    Recarregar();
}
