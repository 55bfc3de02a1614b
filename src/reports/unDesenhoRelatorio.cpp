/*
 * Lays out and draws a tabular report on paged devices. Medir turns the device's resolution and
 * usable area into fonts, column edges and the heights of the header band, body and footer.
 * Paginar walks the groups and rows, measuring each row with AlturaLinha and packing blocks into
 * pages. DesenharPagina then draws the header, the page's blocks in order and the footer. Imprimir
 * and Imagem paginate and draw with the same TMedidas, because row heights and page breaks are in
 * that device's pixels.
 */
#include "unDesenhoRelatorio.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <numeric>

namespace
{

// Page sizes are in points; the device's pixels per point turn them into drawing units.
constexpr double PontosTitulo = 13;
constexpr double PontosSubtitulo = 8.5;
constexpr double PontosTexto = 7.5;
constexpr double PontosGrupo = 8.5;
constexpr double PontosRodape = 7;
const QColor CorGrupo(0xF0, 0xF0, 0xF0);
const QColor CorSeparador(0xB4, 0xB4, 0xB4);
// A small tolerance so that rows that fill the page exactly do not start another.
constexpr double Tolerancia = 0.01;

// Every report font is DejaVu Sans, with a sans-serif style hint for matching when that family is
// not installed; only the size in points and the weight vary.
QFont Fonte(double pontos, bool negrito)
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    return fonte;
}

// Control characters of a damaged field would break the line layout: they print as blanks.
QString Imprimivel(const QString &texto)
{
    // Works on a copy and replaces each control character in place, so the text's length and
    // character positions stay the same.
    QString limpo = texto;
    for (QChar &c : limpo)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char(' ');
    return limpo;
}

// The lines a text takes in a width: wrapped (at word boundaries, or anywhere in a word longer
// than the width) up to `maximo` lines, the last cut with an ellipsis when the text goes on;
// or one line cut with an ellipsis.
QStringList Linhas(const QString &bruto, const QFont &fonte, const QPaintDevice *dispositivo, double largura,
                   bool quebrar, int maximo)
{
    const QString texto = Imprimivel(bruto);
    const QFontMetricsF medidas(fonte, dispositivo);
    // Without wrapping, or with room for a single line, the whole text becomes one elided line, so
    // the result has exactly one entry here.
    if (!quebrar || maximo <= 1)
        return {medidas.elidedText(texto, Qt::ElideRight, largura)};
    QTextLayout layout(texto, fonte, dispositivo);
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    QStringList linhas;
    layout.beginLayout();
    // Each new line gets the full width, and QTextLayout picks the break that fits in it.
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        linha.setLineWidth(largura);
        // Once maximo - 1 lines are taken, for example three lines when maximo is 4, the next line
        // takes all the remaining text, cut to the width.
        if (linhas.size() == maximo - 1) {
            // The last line allowed takes the rest of the text, cut when it does not fit.
            linhas << medidas.elidedText(texto.mid(linha.textStart()).trimmed(), Qt::ElideRight, largura);
            break;
        }
        // Trimming drops the blank left at the wrap point, so aligned text lines up.
        linhas << texto.mid(linha.textStart(), linha.textLength()).trimmed();
    }
    layout.endLayout();
    // When no line was laid out, one empty entry keeps callers that take first(), and a one-line
    // row height, valid.
    if (linhas.isEmpty())
        linhas << QString();
    return linhas;
}

} // namespace

// Everything measured once for a device and usable area, then shared by pagination and drawing.
// All y values are in device pixels from the top of the usable area.
struct TDesenhoRelatorio::TMedidas {
    const QPaintDevice *dispositivo = nullptr;
    QSizeF area;
    double ponto = 1; // device pixels per point
    QFont titulo, subtitulo, texto, cabecalho, grupo, rodape;
    // Padding inside each cell and band: 2 points across and 1.5 points down.
    double folgaHorizontal = 0;
    double folgaVertical = 0;
    QList<double> esquerda; // each column's left edge
    QList<double> largura;  // each column's width
    QList<QStringList> titulosColunas;
    double topoColunas = 0;   // where the column headings start
    double alturaColunas = 0; // the column headings' band
    // topoCorpo is where the first block of every page starts; alturaCorpo is the height blocks
    // may fill before the footer.
    double topoCorpo = 0;
    double alturaCorpo = 0;
    double alturaRodape = 0;

    // height is one line's glyph box; lineSpacing adds the leading and is the step between stacked
    // lines.
    double AlturaTexto(const QFont &fonte) const { return QFontMetricsF(fonte, dispositivo).height(); }
    double Entrelinha(const QFont &fonte) const { return QFontMetricsF(fonte, dispositivo).lineSpacing(); }
};

TDesenhoRelatorio::TDesenhoRelatorio(TRelatorio relatorio) : m_relatorio(std::move(relatorio)) {}

QPageLayout TDesenhoRelatorio::Pagina(QPageLayout::Orientation orientacao)
{
    // 12 mm margins left and right, 10 mm top and bottom.
    return QPageLayout(QPageSize(QPageSize::A4), orientacao, QMarginsF(12, 10, 12, 10), QPageLayout::Millimeter);
}

TDesenhoRelatorio::TMedidas TDesenhoRelatorio::Medir(const QPaintDevice &dispositivo, const QSizeF &area) const
{
    TMedidas m;
    m.dispositivo = &dispositivo;
    m.area = area;
    // At 300 dpi, ponto is 300 / 72 ≈ 4.17 pixels, so the 1.5-point vertical padding is about 6.25
    // pixels.
    m.ponto = dispositivo.logicalDpiY() / 72.0;
    m.titulo = Fonte(PontosTitulo, true);
    m.subtitulo = Fonte(PontosSubtitulo, false);
    m.texto = Fonte(PontosTexto, false);
    m.cabecalho = Fonte(PontosTexto, true);
    m.grupo = Fonte(PontosGrupo, true);
    m.rodape = Fonte(PontosRodape, false);
    m.folgaHorizontal = 2 * m.ponto;
    m.folgaVertical = 1.5 * m.ponto;

    // Column widths are weights: a negative one counts as zero, and each column gets its share of
    // the usable width. With weights 1, 2 and 1 on a 2000-pixel area, the widths are 500, 1000 and
    // 500, starting at 0, 500 and 1500. When every weight is zero, every column is 0 wide.
    const double soma = std::accumulate(m_relatorio.Colunas.cbegin(), m_relatorio.Colunas.cend(), 0.0,
                                        [](double s, const TColunaRelatorio &c) { return s + qMax(c.Largura, 0.0); });
    double x = 0;
    for (const TColunaRelatorio &coluna : m_relatorio.Colunas) {
        const double largura = soma > 0 ? area.width() * qMax(coluna.Largura, 0.0) / soma : 0;
        m.esquerda << x;
        m.largura << largura;
        x += largura;
    }

    // Repeats DesenharCabecalho's steps: the title, 2 points, then one line spacing per subtitle.
    // Both must agree, or the subtitles overlap the column band.
    double y = m.AlturaTexto(m.titulo) + 2 * m.ponto;
    y += m_relatorio.Subtitulos.size() * m.Entrelinha(m.subtitulo);
    m.topoColunas = y + 4 * m.ponto;
    // Column headings wrap to at most two lines. The band takes the tallest heading, and at least
    // one line even when there are no columns.
    int linhasTitulos = 1;
    for (int i = 0; i < m_relatorio.Colunas.size(); ++i) {
        const QStringList linhas = Linhas(m_relatorio.Colunas[i].Titulo, m.cabecalho, &dispositivo,
                                          m.largura[i] - 2 * m.folgaHorizontal, true, 2);
        m.titulosColunas << linhas;
        linhasTitulos = qMax(linhasTitulos, static_cast<int>(linhas.size()));
    }
    m.alturaColunas = linhasTitulos * m.Entrelinha(m.cabecalho) + 2 * m.folgaVertical;
    m.topoCorpo = m.topoColunas + m.alturaColunas;
    // Reserves one footer line plus 5 points, matching DesenharRodape's rule 2 points below this
    // top and its text 4 points below it.
    m.alturaRodape = m.AlturaTexto(m.rodape) + 5 * m.ponto;
    // Clamped at zero: on a page too small for the header, each row then goes on a page of its
    // own.
    m.alturaCorpo = qMax(0.0, area.height() - m.topoCorpo - m.alturaRodape);
    return m;
}

// A row is as tall as its cell with the most lines, counting only wrapping columns, because the
// others draw one elided line. For example, with a line spacing of 12 pixels, padding of 6.25 and
// a cell that wraps to three lines, the row is 3·12 + 2·6.25 = 48.5.
double TDesenhoRelatorio::AlturaLinha(const TMedidas &m, const TGrupoRelatorio &grupo, int l) const
{
    const QStringList &celulas = grupo.Linhas[l];
    int linhas = 1;
    // Measures in the font the row is drawn in, since bold text can wrap onto more lines.
    const QFont &fonte = grupo.Destaques.contains(l) ? m.cabecalho : m.texto;
    if (grupo.Notas.contains(l) && !celulas.isEmpty()) {
        linhas = static_cast<int>(
            Linhas(celulas[0], fonte, m.dispositivo, m.area.width() - 2 * m.folgaHorizontal, true, LinhasMaximas)
                .size());
        // The regular font's line spacing is the step for both fonts, as in DesenharLinha.
        return linhas * m.Entrelinha(m.texto) + 2 * m.folgaVertical;
    }
    // Cells past the last column, and columns past the last cell, are ignored.
    for (int i = 0; i < m_relatorio.Colunas.size() && i < celulas.size(); ++i) {
        const TColunaRelatorio &coluna = m_relatorio.Colunas[i];
        if (!coluna.Quebrar)
            continue;
        linhas = qMax(linhas, static_cast<int>(Linhas(celulas[i], fonte, m.dispositivo,
                                                      m.largura[i] - 2 * m.folgaHorizontal, true, LinhasMaximas)
                                                   .size()));
    }
    return linhas * m.Entrelinha(m.texto) + 2 * m.folgaVertical;
}

namespace
{

QSizeF AreaUtil(const QPagedPaintDevice &dispositivo)
{
    // Page size less margins, in pixels at the device's resolution, for the layout the device
    // currently holds.
    return dispositivo.pageLayout().paintRectPixels(dispositivo.logicalDpiX()).size();
}

} // namespace

QList<TPaginaRelatorio> TDesenhoRelatorio::Paginar(const QPagedPaintDevice &dispositivo) const
{
    return Paginar(Medir(dispositivo, AreaUtil(dispositivo)));
}

// Packs blocks top-down, y being the body height used on the current page. A block starts a new
// page only when it does not fit and the page already holds something. So each page's first block
// is placed whatever its height, and the loop always advances.
QList<TPaginaRelatorio> TDesenhoRelatorio::Paginar(const TMedidas &m) const
{
    // Starting with one page means a report without groups or rows still yields one page with its
    // headings.
    QList<TPaginaRelatorio> paginas(1);
    double y = 0;
    const double alturaGrupo = m.AlturaTexto(m.grupo) + 2 * m.folgaVertical;
    const auto colocar = [&](const TBlocoRelatorio &bloco) {
        paginas.last().Blocos << bloco;
        y += bloco.Altura;
    };
    const auto cabe = [&](double altura) { return y + altura <= m.alturaCorpo + Tolerancia; };
    const auto novaPagina = [&] {
        paginas.append(TPaginaRelatorio{});
        y = 0;
    };

    for (int g = 0; g < m_relatorio.Grupos.size(); ++g) {
        const TGrupoRelatorio &grupo = m_relatorio.Grupos[g];
        const bool comTitulo = !grupo.Titulo.isEmpty();
        const TBlocoRelatorio cabecalho{TBlocoRelatorio::Grupo, g, 0, false, alturaGrupo};
        for (int l = 0; l < grupo.Linhas.size(); ++l) {
            const TBlocoRelatorio linha{TBlocoRelatorio::Linha, g, l, false, AlturaLinha(m, grupo, l)};
            // A heading never ends a page: it goes over with the group's first row.
            const double necessario = linha.Altura + (comTitulo && l == 0 ? cabecalho.Altura : 0);
            // For example, with alturaCorpo 1000 and y at 980, a first row of 30 under a heading
            // of 20 needs 50, so both move to a new page.
            const bool quebra = !cabe(necessario) && !paginas.last().Blocos.isEmpty();
            if (quebra)
                novaPagina();
            // A heading is repeated, marked Continuacao, when a later row of its group starts a
            // page. Groups with an empty title get no heading at all.
            if (comTitulo && (l == 0 || quebra)) {
                TBlocoRelatorio titulo = cabecalho;
                titulo.Continuacao = l > 0;
                colocar(titulo);
            }
            // A row taller than a whole page (it cannot be, with the lines capped) still goes
            // on its own page rather than stopping the report.
            colocar(linha);
        }
        // A titled group without rows still shows its heading alone.
        if (comTitulo && grupo.Linhas.isEmpty()) {
            if (!cabe(cabecalho.Altura) && !paginas.last().Blocos.isEmpty())
                novaPagina();
            colocar(cabecalho);
        }
    }
    return paginas;
}

// Uses whatever page layout the device holds, which PrepararPagina sets. Returns 0 when begin, a
// new page or end fails.
int TDesenhoRelatorio::Imprimir(QPagedPaintDevice &dispositivo) const
{
    const TMedidas medidas = Medir(dispositivo, AreaUtil(dispositivo));
    const QList<TPaginaRelatorio> paginas = Paginar(medidas);
    QPainter pintor;
    if (!pintor.begin(&dispositivo))
        return 0;
    for (int i = 0; i < paginas.size(); ++i) {
        // newPage is requested only between pages, because begin already opens the first one.
        if (i > 0 && !dispositivo.newPage())
            return 0;
        DesenharPagina(pintor, medidas, paginas[i], i + 1, static_cast<int>(paginas.size()));
    }
    return pintor.end() ? static_cast<int>(paginas.size()) : 0;
}

// Draws on an image of the whole page. The painter is moved by the margin, so a drawing measured
// on the paint rect lands inside the margins.
QImage TDesenhoRelatorio::Imagem(int numero, int dpi) const
{
    const QPageLayout pagina = Pagina(m_relatorio.Orientacao);
    const QRect inteira = pagina.fullRectPixels(dpi);
    const QRect util = pagina.paintRectPixels(dpi);
    QImage imagem(inteira.size(), QImage::Format_RGB32);
    // Converts dpi to dots per metre, for example 150 / 0.0254 ≈ 5906. This sets the image's
    // logical dpi, so Medir's ponto and the font metrics follow the requested resolution.
    const int pontosPorMetro = qRound(dpi / 0.0254);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);
    imagem.fill(Qt::white);
    const TMedidas medidas = Medir(imagem, util.size());
    // The whole report is paginated to find the page count shown in the footer, as well as the
    // requested page.
    const QList<TPaginaRelatorio> paginas = Paginar(medidas);
    if (numero < 1 || numero > paginas.size())
        return QImage();
    QPainter pintor(&imagem);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setRenderHint(QPainter::TextAntialiasing);
    pintor.translate(util.topLeft());
    DesenharPagina(pintor, medidas, paginas[numero - 1], numero, static_cast<int>(paginas.size()));
    return imagem;
}

void TDesenhoRelatorio::DesenharPagina(QPainter &pintor, const TMedidas &m, const TPaginaRelatorio &pagina, int numero,
                                       int total) const
{
    // The body starts at the topoCorpo that DesenharCabecalho returns. Each block then advances y
    // by the height Paginar gave it, so drawing follows the positions used when packing.
    double y = DesenharCabecalho(pintor, m);
    for (const TBlocoRelatorio &bloco : pagina.Blocos) {
        if (bloco.Tipo == TBlocoRelatorio::Grupo)
            DesenharGrupo(pintor, m, bloco, y);
        else
            DesenharLinha(pintor, m, bloco, y);
        y += bloco.Altura;
    }
    DesenharRodape(pintor, m, numero, total);
}

double TDesenhoRelatorio::DesenharCabecalho(QPainter &pintor, const TMedidas &m) const
{
    const double largura = m.area.width();
    pintor.setPen(Qt::black);
    pintor.setFont(m.titulo);
    const double alturaTitulo = m.AlturaTexto(m.titulo);
    // The title is one elided line, centred across the whole area.
    pintor.drawText(QRectF(0, 0, largura, alturaTitulo), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                    QFontMetricsF(m.titulo, m.dispositivo).elidedText(m_relatorio.Titulo, Qt::ElideRight, largura));
    double y = alturaTitulo + 2 * m.ponto;
    pintor.setFont(m.subtitulo);
    const double entrelinha = m.Entrelinha(m.subtitulo);
    for (const QString &subtitulo : m_relatorio.Subtitulos) {
        pintor.drawText(QRectF(0, y, largura, entrelinha), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                        Linhas(subtitulo, m.subtitulo, m.dispositivo, largura, false, 1).first());
        y += entrelinha;
    }

    const QRectF faixa(0, m.topoColunas, largura, m.alturaColunas);
    pintor.fillRect(faixa, TDesenhoRelatorio::CorCabecalho);
    pintor.setPen(QPen(Qt::black, 0.6 * m.ponto));
    pintor.drawLine(faixa.topLeft(), faixa.topRight());
    pintor.drawLine(faixa.bottomLeft(), faixa.bottomRight());
    pintor.setFont(m.cabecalho);
    const double entrelinhaColunas = m.Entrelinha(m.cabecalho);
    for (int i = 0; i < m_relatorio.Colunas.size(); ++i) {
        // Only the column's horizontal alignment is kept; each line is placed at the top of its
        // own box.
        const Qt::Alignment horizontal = m_relatorio.Colunas[i].Alinhamento & Qt::AlignHorizontal_Mask;
        double yLinha = m.topoColunas + m.folgaVertical;
        for (const QString &linha : m.titulosColunas[i]) {
            pintor.drawText(QRectF(m.esquerda[i] + m.folgaHorizontal, yLinha, m.largura[i] - 2 * m.folgaHorizontal,
                                   entrelinhaColunas),
                            horizontal | Qt::AlignTop | Qt::TextSingleLine, linha);
            yLinha += entrelinhaColunas;
        }
    }
    return m.topoCorpo;
}

void TDesenhoRelatorio::DesenharGrupo(QPainter &pintor, const TMedidas &m, const TBlocoRelatorio &bloco, double y) const
{
    const QRectF faixa(0, y, m.area.width(), bloco.Altura);
    pintor.fillRect(faixa, CorGrupo);
    pintor.setPen(QPen(CorSeparador, 0.5 * m.ponto));
    pintor.drawLine(faixa.bottomLeft(), faixa.bottomRight());
    pintor.setPen(Qt::black);
    pintor.setFont(m.grupo);
    // The suffix changes only the drawn text; the block keeps the heading height it was paginated
    // with.
    QString titulo = m_relatorio.Grupos[bloco.IndiceGrupo].Titulo;
    if (bloco.Continuacao)
        titulo += QStringLiteral(" (continuação)");
    const double largura = m.area.width() - 2 * m.folgaHorizontal;
    pintor.drawText(QRectF(m.folgaHorizontal, y + m.folgaVertical, largura, m.AlturaTexto(m.grupo)),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    Linhas(titulo, m.grupo, m.dispositivo, largura, false, 1).first());
}

void TDesenhoRelatorio::DesenharLinha(QPainter &pintor, const TMedidas &m, const TBlocoRelatorio &bloco, double y) const
{
    const TGrupoRelatorio &grupo = m_relatorio.Grupos[bloco.IndiceGrupo];
    const QStringList &celulas = grupo.Linhas[bloco.IndiceLinha];
    // A row in bold takes the column headings' font, of the same size.
    const QFont &fonte = grupo.Destaques.contains(bloco.IndiceLinha) ? m.cabecalho : m.texto;
    pintor.setFont(fonte);
    pintor.setPen(Qt::black);
    const double entrelinha = m.Entrelinha(m.texto);
    // A note row prints its first cell across the whole width, and the column loop below skips it.
    if (grupo.Notas.contains(bloco.IndiceLinha) && !celulas.isEmpty()) {
        const double largura = m.area.width() - 2 * m.folgaHorizontal;
        double yLinha = y + m.folgaVertical;
        for (const QString &linha : Linhas(celulas[0], fonte, m.dispositivo, largura, true, LinhasMaximas)) {
            pintor.drawText(QRectF(m.folgaHorizontal, yLinha, largura, entrelinha),
                            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, linha);
            yLinha += entrelinha;
        }
    }
    for (int i = 0; i < m_relatorio.Colunas.size() && i < celulas.size() && !grupo.Notas.contains(bloco.IndiceLinha);
         ++i) {
        const TColunaRelatorio &coluna = m_relatorio.Colunas[i];
        const double largura = m.largura[i] - 2 * m.folgaHorizontal;
        const Qt::Alignment horizontal = coluna.Alinhamento & Qt::AlignHorizontal_Mask;
        double yLinha = y + m.folgaVertical;
        // Non-wrapping columns get one elided line, and wrapping ones up to LinhasMaximas lines,
        // the same count AlturaLinha used for the row's height.
        for (const QString &linha : Linhas(celulas[i], fonte, m.dispositivo, largura, coluna.Quebrar, LinhasMaximas)) {
            pintor.drawText(QRectF(m.esquerda[i] + m.folgaHorizontal, yLinha, largura, entrelinha),
                            horizontal | Qt::AlignTop | Qt::TextSingleLine, linha);
            yLinha += entrelinha;
        }
    }
    pintor.setPen(QPen(CorSeparador, 0.3 * m.ponto));
    const double base = y + bloco.Altura;
    pintor.drawLine(QPointF(0, base), QPointF(m.area.width(), base));
}

void TDesenhoRelatorio::DesenharRodape(QPainter &pintor, const TMedidas &m, int numero, int total) const
{
    const double largura = m.area.width();
    // The footer sits at the foot of the area, however full the body is.
    const double topo = m.area.height() - m.alturaRodape;
    pintor.setPen(QPen(Qt::black, 0.6 * m.ponto));
    pintor.drawLine(QPointF(0, topo + 2 * m.ponto), QPointF(largura, topo + 2 * m.ponto));
    pintor.setFont(m.rodape);
    const QRectF linha(0, topo + 4 * m.ponto, largura, m.AlturaTexto(m.rodape));
    const QString pagina = QStringLiteral("Página %1 de %2").arg(numero).arg(total);
    const QString data =
        m_relatorio.DataImpressao.isValid()
            ? QStringLiteral("Impresso em ") + m_relatorio.DataImpressao.toString(QStringLiteral("dd/MM/yyyy HH:mm"))
            : QString();
    // The program's text gives way to the date and the page number when the page is narrow.
    const QFontMetricsF medidas(m.rodape, m.dispositivo);
    // The left text gets half of the width beside the centred date, less 4 points of gap. On a
    // 2000-pixel line with a 400-pixel date that is 800 − 4·ponto; with no date it is nearly half
    // the line.
    const double lateral = (largura - medidas.horizontalAdvance(data)) / 2 - 4 * m.ponto;
    pintor.drawText(linha, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    medidas.elidedText(m_relatorio.Rodape, Qt::ElideRight, qMax(0.0, lateral)));
    pintor.drawText(linha, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, data);
    pintor.drawText(linha, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, pagina);
}

// Wraps the report in a TDesenhoRelatorio and writes it through the general GravarPdf.
bool GravarPdf(const TRelatorio &relatorio, const QString &arquivo)
{
    return GravarPdf(TDesenhoRelatorio(relatorio), arquivo);
}
