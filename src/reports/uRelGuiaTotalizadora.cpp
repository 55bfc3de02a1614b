/*
 * Builds a printing of the listed employer guides and opens it in the print preview.
 * VisualizarGuias is the shared last step: it refuses a document without pages, otherwise it hands
 * the document to the preview dialog, which owns it from then on.
 */
#include "uRelGuiaTotalizadora.h"

#include "uVisualizarRelatorio.h"
#include "unDesenhoGuia.h"

bool TRelGuiaTotalizadora::ImprimirGuias(const TListaDadoEmpresa &lista, const QString &ordem, QWidget *pai)
{
    Mensagem.clear();
    TDocumentoGuias documento =
        GuiasImpressas::Novo(QStringLiteral("Guia de Recolhimento Rescisório do FGTS"), QStringLiteral("guias"));
    // On failure AdicionarGuias has already set Mensagem, so it is returned as it stands.
    if (!GuiasImpressas::AdicionarGuias(documento, lista, ordem, Mensagem))
        return false;
    return VisualizarGuias(std::move(documento), pai, Mensagem);
}

bool VisualizarGuias(TDocumentoGuias documento, QWidget *pai, QString &mensagem)
{
    if (documento.Paginas.isEmpty()) {
        mensagem = QStringLiteral("0178");
        return false;
    }
    // The preview shows guide pages through TDesenhoGuias; exec blocks until the user closes it.
    TfrmVisualizarRelatorio visualizacao(std::make_unique<TDesenhoGuias>(std::move(documento)), pai);
    visualizacao.exec();
    return true;
}
