/*
 * Gives every printable document its page layout and writes any document to a PDF file.
 */
#include "unDocumentoImpresso.h"

#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>

void TDocumentoImpresso::PrepararPagina(QPagedPaintDevice &dispositivo) const
{
    dispositivo.setPageLayout(LayoutPagina());
}

bool GravarPdf(const TDocumentoImpresso &documento, const QString &arquivo)
{
    // QSaveFile writes aside, so an existing file is replaced only on commit.
    QSaveFile saida(arquivo);
    if (!saida.open(QIODevice::WriteOnly))
        return false;
    int paginas = 0;
    {
        // The writer finishes the document when it is destroyed, before the file is committed.
        QPdfWriter pdf(&saida);
        pdf.setTitle(documento.Titulo());
        pdf.setCreator(QStringLiteral("TORV Eletrônica"));
        documento.PrepararPagina(pdf);
        paginas = documento.Imprimir(pdf);
    }
    // Zero pages means printing failed, so the partial output is discarded.
    if (paginas == 0) {
        saida.cancelWriting();
        return false;
    }
    return saida.commit();
}
