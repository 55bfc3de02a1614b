// The main window's calculation memo: of the selected bond, of its employer's or of the whole
// collection, as the tree line says.
#include "uPrincipal.h"

#include "uMemoriaCalculo.h"

void TfrmPrincipal::MemoriaCalculo()
{
    const TRecArvore *selecionada = LinhaSelecionada();
    if (!selecionada)
        return;
    TFiltroCalculo filtro;
    filtro.SoRecolhimento = true;
    if (selecionada->Nivel >= 1)
        filtro.Inscricao = selecionada->Inscricao;
    if (selecionada->EhVinculo()) {
        filtro.PIS = selecionada->PIS;
        filtro.Admissao = selecionada->DataAdmissao;
    }
    MostrarMemoriaCalculo(this, filtro);
}
