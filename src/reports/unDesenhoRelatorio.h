#pragma once

#include "unDocumentoImpresso.h"
#include "unRelatorio.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// One block of a page's body: a group heading or a row of a group.
struct TBlocoRelatorio {
    enum TTipo { Grupo, Linha };
    TTipo Tipo = Linha;
    int IndiceGrupo = 0;
    int IndiceLinha = 0;      // the row within its group (rows only)
    bool Continuacao = false; // a heading repeated at the top of a page for a group that goes on
    double Altura = 0;        // in the device's pixels
};

struct TPaginaRelatorio {
    QList<TBlocoRelatorio> Blocos;
};

// Draws a report on pages: the title and subtitles and the column headings at the top of every
// page, the rows under their group headings, and at the foot the program, the print date and
// "Página N de M". A long cell wraps over a few lines or is cut with an ellipsis, as its column
// says. Knows nothing of what the report is about.
class TDesenhoRelatorio : public TDocumentoImpresso
{
public:
    // Lines a wrapping cell may take; the last one ends with an ellipsis when the text goes on.
    static constexpr int LinhasMaximas = 4;

    explicit TDesenhoRelatorio(TRelatorio relatorio);

    // The report's page: A4 in the report's orientation, with its margins.
    static QPageLayout Pagina(QPageLayout::Orientation orientacao);

    QString Titulo() const override { return m_relatorio.Titulo; }
    QString NomeArquivo() const override { return m_relatorio.NomeArquivo; }
    QPageLayout LayoutPagina() const override { return Pagina(m_relatorio.Orientacao); }

    // The column headings' background, the same on every page.
    static inline const QColor CorCabecalho{0xDC, 0xDC, 0xDC};

    // What each page holds with the device's current page layout. Never empty: a report
    // without rows still prints one page with its headings.
    QList<TPaginaRelatorio> Paginar(const QPagedPaintDevice &dispositivo) const;
    // Prints every page with the device's current page layout (QPrinter, QPdfWriter); the number
    // of pages printed, 0 when the device cannot be painted on.
    int Imprimir(QPagedPaintDevice &dispositivo) const override;
    // Page `numero` (from 1) of the report's own page at `dpi`, margins included; a null image
    // for a page that does not exist.
    QImage Imagem(int numero, int dpi) const;

    const TRelatorio &Relatorio() const { return m_relatorio; }

private:
    struct TMedidas;
    TMedidas Medir(const QPaintDevice &dispositivo, const QSizeF &area) const;
    QList<TPaginaRelatorio> Paginar(const TMedidas &medidas) const;
    double AlturaLinha(const TMedidas &medidas, const TGrupoRelatorio &grupo, int linha) const;
    void DesenharPagina(QPainter &pintor, const TMedidas &medidas, const TPaginaRelatorio &pagina, int numero,
                        int total) const;
    double DesenharCabecalho(QPainter &pintor, const TMedidas &medidas) const;
    void DesenharRodape(QPainter &pintor, const TMedidas &medidas, int numero, int total) const;
    void DesenharGrupo(QPainter &pintor, const TMedidas &medidas, const TBlocoRelatorio &bloco, double y) const;
    void DesenharLinha(QPainter &pintor, const TMedidas &medidas, const TBlocoRelatorio &bloco, double y) const;

    TRelatorio m_relatorio;
};

// Writes the report as a PDF file, replacing it only when the whole file was written.
bool GravarPdf(const TRelatorio &relatorio, const QString &arquivo);
