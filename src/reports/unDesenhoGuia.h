#pragma once

#include "unDocumentoImpresso.h"
#include "unGuiaImpressa.h"

class QPainter;

// Draws guide printings on A4 portrait pages: an employer guide as two copies of one page (the
// company's above, the bank's below the cut line), each with its boxes, its typed line and its
// barcode at the foot (wide elements twice the narrow on the company copy, three times on the
// bank's); a worker statement as one page. The barcode is drawn as filled rectangles, so a PDF
// and a printer keep its exact widths.
class TDesenhoGuias : public TDocumentoImpresso
{
public:
    // The wide-to-narrow ratios of the two copies.
    static constexpr int RazaoViaEmpresa = 2;
    static constexpr int RazaoViaBanco = 3;

    explicit TDesenhoGuias(TDocumentoGuias documento);

    QString Titulo() const override { return m_documento.Titulo; }
    QString NomeArquivo() const override { return m_documento.NomeArquivo; }
    QPageLayout LayoutPagina() const override;
    int Imprimir(QPagedPaintDevice &dispositivo) const override;

    const TDocumentoGuias &Documento() const { return m_documento; }

private:
    TDocumentoGuias m_documento;
};
