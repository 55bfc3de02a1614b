#pragma once

#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

// Something the program prints: it knows its page and draws all its pages on any paged device
// (the printer of the preview, a PDF writer). The preview, the printing and the PDF of every
// report go through here, so the screen, the paper and the command line show the same pages.
class TDocumentoImpresso
{
public:
    virtual ~TDocumentoImpresso() = default;

    virtual QString Titulo() const = 0;
    // The name proposed when the document is saved as PDF.
    virtual QString NomeArquivo() const = 0;
    virtual QPageLayout LayoutPagina() const = 0;
    // Prints every page with the device's current page layout; the number of pages printed, 0
    // when the device cannot be painted on.
    virtual int Imprimir(QPagedPaintDevice &dispositivo) const = 0;

    // Gives the device the document's page (before printing or previewing).
    void PrepararPagina(QPagedPaintDevice &dispositivo) const;
};

// Writes the document as a PDF file, replacing it only when the whole file was written.
bool GravarPdf(const TDocumentoImpresso &documento, const QString &arquivo);
