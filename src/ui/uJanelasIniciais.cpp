/*
 * Ties the first-run window's options to the program's restore, import, responsible-person form
 * and index import, and runs the entry and main windows of the start sequence. BaseAberta installs
 * the signal-driven shutdown only once the database is open, and the object keeps it for its
 * lifetime.
 */
#include "uJanelasIniciais.h"

#include "uImportarFolha.h"
#include "uImportarIndices.h"
#include "uPrincipal.h"
#include "uResponsavel.h"
#include "uRestaurarBackup.h"
#include "unImportacaoIndices.h"

#include <QScrollArea>

TfrmEntrada::TAcoes AcoesEntrada()
{
    TfrmEntrada::TAcoes acoes;
    acoes.restaurarBackup = [](QWidget *pai) { return RestaurarBackup(pai, 0); };
    acoes.importarFolha = [](QWidget *pai, const QString &arquivo) { return ImportarFolha(pai, arquivo); };
    // The form is taller than the window's panel: it scrolls inside it.
    acoes.criarEditorResponsavel = [](QWidget *pai) -> QWidget * {
        auto *rolagem = new QScrollArea(pai);
        rolagem->setObjectName(QStringLiteral("sbxResponsavel"));
        rolagem->setWidgetResizable(true);
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        rolagem->setWidget(TfrmResponsavel::CriarEntrada(rolagem));
        return rolagem;
    };
    acoes.gravarResponsavel = [](QWidget *editor) {
        // The editor handed back is the scroll area, so the form is searched among its children; a
        // missing form counts as not saved.
        auto *responsavel = editor->findChild<TfrmResponsavel *>();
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
    // Assigning destroys a handler from an earlier call once the new one is built.
    m_sinais = std::make_unique<TEncerramentoPorSinal>();
}
