#include "UREL_Padrao_Recolhimento.h"

#include "uVisualizarRelatorio.h"
#include "unDesenhoGuia.h"

bool TREL_Padrao_Recolhimento::ImprimirComprovantes(const QString &codigo, const QStringList &chaves,
                                                    const QString &ordem, QWidget *pai)
{
    Mensagem.clear();
    TDocumentoGuias documento =
        GuiasImpressas::Novo(QStringLiteral("Comprovante do Trabalhador"), QStringLiteral("comprovantes"));
    if (!GuiasImpressas::AdicionarComprovantes(documento, codigo, chaves, ordem, Mensagem))
        return false;
    if (documento.Paginas.isEmpty()) {
        Mensagem = QStringLiteral("0178");
        return false;
    }
    TfrmVisualizarRelatorio visualizacao(std::make_unique<TDesenhoGuias>(std::move(documento)), pai);
    visualizacao.exec();
    return true;
}
