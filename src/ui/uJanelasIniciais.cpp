#include "uJanelasIniciais.h"

#include "uEntrada.h"
#include "uImportarFolha.h"
#include "uPrincipal.h"
#include "uRestaurarBackup.h"

void TJanelasIniciaisQt::MostrarEntrada()
{
    TfrmEntrada::TAcoes acoes;
    acoes.restaurarBackup = [](QWidget *pai) { return RestaurarBackup(pai, 0); };
    acoes.importarFolha = [](QWidget *pai, const QString &arquivo) { return ImportarFolha(pai, arquivo); };
    TfrmEntrada entrada(acoes);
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
