#include "uJanelasIniciais.h"

#include "uImportarFolha.h"
#include "uImportarIndices.h"
#include "uPrincipal.h"
#include "uResponsavel.h"
#include "uRestaurarBackup.h"
#include "unImportacaoIndices.h"

TfrmEntrada::TAcoes AcoesEntrada()
{
    TfrmEntrada::TAcoes acoes;
    acoes.restaurarBackup = [](QWidget *pai) { return RestaurarBackup(pai, 0); };
    acoes.importarFolha = [](QWidget *pai, const QString &arquivo) { return ImportarFolha(pai, arquivo); };
    acoes.criarEditorResponsavel = [](QWidget *pai) -> QWidget * { return TfrmResponsavel::CriarEntrada(pai); };
    acoes.gravarResponsavel = [](QWidget *editor) {
        auto *responsavel = qobject_cast<TfrmResponsavel *>(editor);
        return responsavel && responsavel->SalvarNovo();
    };
    acoes.indicesCarregados = [] { return TImportacaoIndices::IndicesCarregados(); };
    acoes.importarIndices = [](QWidget *pai) { ImportarIndices(pai); };
    return acoes;
}

void TJanelasIniciaisQt::MostrarEntrada()
{
    TfrmEntrada entrada(AcoesEntrada());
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
