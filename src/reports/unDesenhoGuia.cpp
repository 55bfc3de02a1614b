/*
 * Draws the pages of a guide document. A page is either an employer guide or a worker statement.
 * An employer guide has two copies, the company's and the bank's, split by a dashed cut line; each
 * copy has a header, form boxes, digit groups and an I25 barcode. A worker statement has a header,
 * then employer, worker and financial sections, and a payment section only when the guide is
 * settled. Every measure is in millimetres and goes through TPincel, which scales it by the
 * device's logical DPI. TDesenhoGuias::Imprimir walks the pages in order and returns the count
 * drawn, or 0 on any failure.
 */
#include "unDesenhoGuia.h"

#include "unCodigoBarrasI25.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>

namespace
{

// The page's usable area, in millimetres.
constexpr double Largura = 190;
// Where the bank copy starts, below the company copy and the cut line.
constexpr double TopoViaBanco = 142;
// Height of every form row; rows are stacked by adding it.
constexpr double AlturaCampo = 10;
// The right-hand column of the employer guide: identifier, workers, total, validity.
constexpr double ColunaDireita = 135;

// The fill of section bands, drawn before their frame.
const QColor CorFaixa(0xE6, 0xE6, 0xE6);

// A sans-serif family is asked for; the style hint lets Qt substitute one when it is not
// installed.
QFont Fonte(double pontos, bool negrito = false)
{
    QFont fonte(QStringLiteral("DejaVu Sans"));
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(pontos);
    fonte.setBold(negrito);
    // No ligatures: the PDF's text reads as typed ("Identificador", not its "fi" glyph).
    fonte.setStyleStrategy(QFont::PreferNoShaping);
    return fonte;
}

// Draws in millimetres from the top left of the usable area on a device measured in pixels.
class TPincel
{
public:
    // m_k converts millimetres to device pixels: at 96 dpi it is about 3.78; at 1200 dpi it is
    // about 47.2.
    TPincel(QPainter &pintor, double pixelsPorMm) : m_pintor(pintor), m_k(pixelsPorMm) {}

    QPainter &Pintor() const { return m_pintor; }
    double PixelsPorMm() const { return m_k; }
    QRectF Area(double x, double y, double l, double a) const { return QRectF(x * m_k, y * m_k, l * m_k, a * m_k); }

    // Text is elided at the right with an ellipsis and kept on one line, so a long value never
    // spills into a neighbouring box.
    void Texto(double x, double y, double l, double a, const QString &texto, double pontos, bool negrito = false,
               Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter) const
    {
        const QFont fonte = Fonte(pontos, negrito);
        m_pintor.setFont(fonte);
        m_pintor.setPen(Qt::black);
        const QRectF area = Area(x, y, l, a);
        const QString cabe = QFontMetricsF(fonte, m_pintor.device()).elidedText(texto, Qt::ElideRight, area.width());
        m_pintor.drawText(area, alinhamento | Qt::TextSingleLine, cabe);
    }

    void Moldura(double x, double y, double l, double a, double espessura = 0.2) const
    {
        // The pen width is also given in millimetres (0.2 by default) and scaled like every
        // coordinate.
        m_pintor.setPen(QPen(Qt::black, espessura * m_k));
        m_pintor.setBrush(Qt::NoBrush);
        m_pintor.drawRect(Area(x, y, l, a));
    }

    // A form box: its label small at the top, its value below.
    void Campo(double x, double y, double l, const QString &rotulo, const QString &valor,
               Qt::Alignment alinhamento = Qt::AlignLeft, double altura = AlturaCampo) const
    {
        // With the default height of 10, the label takes 0.6–3.8 mm and the bold value 3.8–9.4 mm,
        // both inset 1 mm from the sides.
        Moldura(x, y, l, altura);
        Texto(x + 1, y + 0.6, l - 2, 3.2, rotulo, 5.5);
        Texto(x + 1, y + 3.8, l - 2, altura - 4.4, valor, 8.5, true, alinhamento | Qt::AlignVCenter);
    }

    // A section heading on a grey band.
    void Faixa(double y, const QString &titulo) const
    {
        // The band is filled before its frame is drawn, so the border stays visible over the grey.
        m_pintor.fillRect(Area(0, y, Largura, 5), CorFaixa);
        Moldura(0, y, Largura, 5);
        Texto(1.5, y, Largura - 3, 5, titulo, 8, true);
    }

private:
    QPainter &m_pintor;
    double m_k;
};

// ------------------------------------------------------------------------------ employer guide

void DesenharCabecalhoVia(const TPincel &p, const TDocumentoGuias &d, double y, const QString &via,
                          const QImage &logotipo)
{
    // The header box is 16 mm tall. Its text starts at x 2, or at x 25 when a logo takes the left,
    // and ends at 145, 5 mm before the copy-name box at 150.
    p.Moldura(0, y, Largura, 16);
    double x = 2;
    if (!logotipo.isNull()) {
        const QRectF area = p.Area(1.5, y + 1.5, 22, 13);
        // The logo is scaled to fit 22 × 13 mm without distortion.
        const QSizeF tamanho = QSizeF(logotipo.size()).scaled(area.size(), Qt::KeepAspectRatio);
        p.Pintor().drawImage(QRectF(area.topLeft(), tamanho), logotipo);
        x = 25;
    }
    p.Texto(x, y + 1, 145 - x, 6, QStringLiteral("TORV - Guia de Recolhimento Rescisório do FGTS"), 10.5, true);
    p.Texto(x, y + 7, 145 - x, 3.8,
            QStringLiteral("Gerada em ") + d.DataImpressao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), 6.5);
    p.Texto(x, y + 11, 145 - x, 3.8, QStringLiteral("Versão do Aplicativo: ") + d.Versao, 6.5);
    p.Moldura(150, y, Largura - 150, 16);
    p.Texto(150, y, Largura - 150, 16, via, 11, true, Qt::AlignCenter);
}

// Draws one copy from the top y; its lowest mark is the authentication box, 100 mm below that top.
void DesenharVia(const TPincel &p, const TDocumentoGuias &d, const TGuiaImpressa &g, double y, const QString &via,
                 int razao, const QImage &logotipo)
{
    const TEmpresaImpressa &e = g.Empresa;
    DesenharCabecalhoVia(p, d, y, via, logotipo);

    // Rows begin 18 mm down: the 16 mm header plus a 2 mm gap.
    double linha = y + 18;
    p.Campo(0, linha, ColunaDireita, QStringLiteral("01 - Razão social/Nome"), e.RazaoSocial);
    p.Campo(ColunaDireita, linha, Largura - ColunaDireita, QStringLiteral("11- Identificador"), e.Identificador,
            Qt::AlignRight);
    linha += AlturaCampo;
    p.Campo(0, linha, 45, QStringLiteral("02 - CNPJ/CEI"), e.Inscricao);
    p.Campo(45, linha, ColunaDireita - 45, QStringLiteral("03 - Endereço (logradouro, nº, andar, apartamento)"),
            e.Endereco);
    p.Campo(ColunaDireita, linha, Largura - ColunaDireita, QStringLiteral("11-Qtd Trabalhador"), g.QtdTrabalhadores,
            Qt::AlignRight);
    linha += AlturaCampo;
    p.Campo(0, linha, 45, QStringLiteral("04 - Contato/DDD/telefone"), e.Contato);
    p.Campo(45, linha, 25, QStringLiteral("05 - CEP"), e.CEP);
    p.Campo(70, linha, ColunaDireita - 70, QStringLiteral("06 - Bairro/Distrito"), e.Bairro);
    p.Campo(ColunaDireita, linha, Largura - ColunaDireita, QStringLiteral("12- Total a Recolher"), g.Total,
            Qt::AlignRight);
    linha += AlturaCampo;
    p.Campo(0, linha, 70, QStringLiteral("07 - Município"), e.Municipio);
    p.Campo(70, linha, 15, QStringLiteral("08 - UF"), e.UF);
    p.Campo(85, linha, 25, QStringLiteral("09 - FPAS"), e.FPAS);
    p.Campo(110, linha, ColunaDireita - 110, QStringLiteral("10 - Simples"), e.Simples);
    p.Campo(ColunaDireita, linha, Largura - ColunaDireita, QStringLiteral("13- Data de Validade ="), e.Validade,
            Qt::AlignRight);
    // After four rows of 10 mm the copy is at y + 58, plus a 2 mm gap.
    linha += AlturaCampo + 2;

    p.Texto(0, linha, ColunaDireita, 5, QStringLiteral("Atenção: não receber após Validade"), 8, true);
    // The 40 mm box in the right column runs beside the digit groups and the barcode.
    p.Moldura(ColunaDireita, linha, Largura - ColunaDireita, 40);
    p.Texto(ColunaDireita + 1, linha + 0.6, Largura - ColunaDireita - 2, 3.2, QStringLiteral("Autenticação mecânica"),
            5.5);
    linha += 6;
    // Each digit group is centred in a quarter of the left column, 33.75 mm wide; group i starts
    // at i × 33.75.
    for (int i = 0; i < g.GruposLinha.size(); ++i)
        p.Texto(i * ColunaDireita / 4, linha, ColunaDireita / 4, 6, g.GruposLinha[i], 9.5, true, Qt::AlignCenter);
    linha += 8;
    p.Texto(0, linha, ColunaDireita, 3.5, QStringLiteral("Código de Barras"), 5.5);
    linha += 4;
    // The quiet zones are inside the area: nothing else is drawn there.
    const TBarrasI25 barras = CodigoBarrasI25::Barras(g.CodigoBarras, razao);
    // The area is as wide as LarguraMm, quiet zones included, starting at the copy's left edge.
    CodigoBarrasI25::Desenhar(p.Pintor(), barras,
                              p.Area(0, linha, CodigoBarrasI25::LarguraMm(barras), CodigoBarrasI25::AlturaMm),
                              p.PixelsPorMm());
}

// The company copy is drawn without the logo and with RazaoViaEmpresa. The bank copy gets the logo
// and RazaoViaBanco.
void DesenharGuia(const TPincel &p, const TDocumentoGuias &d, const TGuiaImpressa &g, const QImage &logotipo)
{
    DesenharVia(p, d, g, 0, QStringLiteral("Via Empresa"), TDesenhoGuias::RazaoViaEmpresa, QImage());
    // The cut line between the copies.
    const double corte = TopoViaBanco - 5;
    // The company copy ends at 100 mm; the cut line at 137 mm sits 5 mm above the bank copy, which
    // ends at 242 mm, inside the 277 mm page.
    QPen tracejado(Qt::gray, 0.2 * p.PixelsPorMm(), Qt::DashLine);
    p.Pintor().setPen(tracejado);
    // The zero-height area just gives the line's two end points at the scaled y.
    p.Pintor().drawLine(p.Area(0, corte, Largura, 0).topLeft(), p.Area(0, corte, Largura, 0).topRight());
    DesenharVia(p, d, g, TopoViaBanco, QStringLiteral("Via Banco"), TDesenhoGuias::RazaoViaBanco, logotipo);
}

// ------------------------------------------------------------------------------ worker statement

double DesenharEmpregador(const TPincel &p, const TComprovanteImpresso &c, double y)
{
    // Each section draws from y and returns where the next one starts, so the sections chain; this
    // one is 48 mm: a 5 mm band, four rows and a 3 mm gap.
    const TEmpresaImpressa &e = c.Empresa;
    p.Faixa(y, QStringLiteral("Dados do Empregador"));
    y += 5;
    p.Campo(0, y, 140, QStringLiteral("01 - Razão social/Nome"), e.RazaoSocial);
    p.Campo(140, y, Largura - 140, QStringLiteral("02 - CNPJ/CEI"), e.Inscricao);
    y += AlturaCampo;
    p.Campo(0, y, 110, QStringLiteral("03 - Endereço (logradouro, nº, andar, apartamento)"), e.Endereco);
    p.Campo(110, y, 25, QStringLiteral("05 - CEP"), e.CEP);
    p.Campo(135, y, Largura - 135, QStringLiteral("06 - Bairro/Distrito"), e.Bairro);
    y += AlturaCampo;
    p.Campo(0, y, 70, QStringLiteral("07 - Município"), e.Municipio);
    p.Campo(70, y, 15, QStringLiteral("08 - UF"), e.UF);
    p.Campo(85, y, 25, QStringLiteral("09 - FPAS"), e.FPAS);
    p.Campo(110, y, 25, QStringLiteral("10 - Simples"), e.Simples);
    p.Campo(135, y, Largura - 135, QStringLiteral("CNAE"), e.CNAE);
    y += AlturaCampo;
    p.Campo(0, y, Largura, QStringLiteral("CNPJ/CEI Tomador de serviço: "), c.InscricaoTomador);
    return y + AlturaCampo + 3;
}

// Worker section: a 5 mm band, three rows and a 3 mm gap, 38 mm in all.
double DesenharTrabalhador(const TPincel &p, const TComprovanteImpresso &c, double y)
{
    p.Faixa(y, QStringLiteral("Dados do Trabalhador"));
    y += 5;
    p.Campo(0, y, 140, QStringLiteral("14 - Nome do Trabalhador"), c.Nome);
    p.Campo(140, y, Largura - 140, QStringLiteral("17 - PIS/ PASEP"), c.PIS);
    y += AlturaCampo;
    // Five equal boxes of 38 mm each.
    const double quinto = Largura / 5;
    p.Campo(0, y, quinto, QStringLiteral("15 - Data admissão"), c.Admissao);
    p.Campo(quinto, y, quinto, QStringLiteral("15 - Data Opção"), c.Opcao);
    p.Campo(2 * quinto, y, quinto, QStringLiteral("18 - CTPS"), c.CTPS);
    p.Campo(3 * quinto, y, quinto, QStringLiteral("19 - Data de nascimento"), c.Nascimento);
    p.Campo(4 * quinto, y, quinto, QStringLiteral("20 - Cat"), c.Categoria);
    y += AlturaCampo;
    p.Campo(0, y, 70, QStringLiteral("21 - Data/ código afastamento"), c.Afastamento);
    p.Campo(70, y, 50, QStringLiteral("22 - Aviso Prévio"), c.AvisoPrevio);
    p.Campo(120, y, Largura - 120, QStringLiteral("23 - Recolhimento dissídio/Acordo"), c.Dissidio);
    return y + AlturaCampo + 3;
}

// Financial section: the four totals, the 4 × 4 table and the two summary boxes, 68 mm in all.
double DesenharFinanceiro(const TPincel &p, const TComprovanteImpresso &c, double y)
{
    p.Faixa(y, QStringLiteral("Informações Financeiras"));
    y += 5;
    // Four boxes of 47.5 mm each.
    const double quarto = Largura / 4;
    p.Campo(0, y, quarto, QStringLiteral("24 - Mes anterior a rescisao"), c.RemuneracaoAnterior, Qt::AlignRight);
    p.Campo(quarto, y, quarto, QStringLiteral("25 - Mes de rescisao"), c.RemuneracaoRescisao, Qt::AlignRight);
    p.Campo(2 * quarto, y, quarto, QStringLiteral("26 - Aviso previo indenizado"), c.AvisoPrevioIndenizado,
            Qt::AlignRight);
    p.Campo(3 * quarto, y, quarto, QStringLiteral("27 - Saldo para fins rescisorios"), c.Saldo, Qt::AlignRight);
    y += AlturaCampo + 2;

    // The twenty amounts as a table: a kind per row, a portion per column, each box numbered.
    const QStringList parcelas = {QStringLiteral("Mês anterior à rescisão"), QStringLiteral("Mês da rescisão"),
                                  QStringLiteral("Aviso prévio indenizado"), QStringLiteral("Multa rescisória")};
    const QStringList tipos = {QStringLiteral("Depósito"), QStringLiteral("JAM"), QStringLiteral("Multa"),
                               QStringLiteral("Contribuição Social")};
    constexpr double rotulos = 34;
    // A 34 mm label column leaves four value columns of (190 − 34) / 4 = 39 mm each.
    const double coluna = (Largura - rotulos) / 4;
    for (int j = 0; j < 4; ++j)
        p.Texto(rotulos + j * coluna, y, coluna, 4.5, parcelas[j], 6.5, true, Qt::AlignCenter);
    y += 4.5;
    for (int i = 0; i < 4; ++i) {
        p.Moldura(0, y, rotulos, AlturaCampo);
        p.Texto(1.5, y, rotulos - 3, AlturaCampo, tipos[i], 7.5, true);
        for (int j = 0; j < 4; ++j)
            p.Campo(rotulos + j * coluna, y, coluna, QString::number(28 + 4 * i + j), c.Valores[i][j], Qt::AlignRight);
        y += AlturaCampo;
    }
    y += 2;
    p.Campo(0, y, Largura / 2, QStringLiteral("Valor Trabalhador: "), c.ValorTrabalhador, Qt::AlignRight);
    p.Campo(Largura / 2, y, Largura / 2, QStringLiteral("Valor Devido pela Empresa: "), c.ValorEmpresa, Qt::AlignRight);
    y += AlturaCampo;
    p.Texto(0, y + 0.5, Largura, 4.5, QStringLiteral("Cabe ao trabalhador os valores de Depósito e JAM"), 7);
    return y + 8;
}

// Header 22 mm, then sections from 25 mm: the employer section ends at 73, the worker section at
// 111, the financial section at 192.5, and the payment section at 207.5.
void DesenharComprovante(const TPincel &p, const TDocumentoGuias &d, const TComprovanteImpresso &c)
{
    p.Moldura(0, 0, Largura, 22);
    p.Texto(2, 1.5, Largura - 4, 7, c.Titulo, 11, true, Qt::AlignCenter);
    p.Texto(2, 9, Largura - 4, 5, QStringLiteral("Identificador: ") + c.Empresa.Identificador, 9, true,
            Qt::AlignCenter);
    p.Texto(2, 15, Largura / 2, 5,
            QStringLiteral("Gerada em ") + d.DataImpressao.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), 6.5);
    p.Texto(Largura / 2, 15, Largura / 2 - 2, 5, QStringLiteral("Versão do Aplicativo: ") + d.Versao, 6.5, false,
            Qt::AlignRight | Qt::AlignVCenter);
    double y = 25;
    y = DesenharEmpregador(p, c, y);
    y = DesenharTrabalhador(p, c, y);
    y = DesenharFinanceiro(p, c, y);
    // An unsettled guide's statement stops after the financial section, with no payment data.
    if (!c.Empresa.Quitada)
        return;
    p.Faixa(y, QStringLiteral("Informações de Pagamento da Guia"));
    y += 5;
    p.Campo(0, y, Largura / 2, QStringLiteral("Banco/Agência:"), c.Empresa.BancoAgencia);
    p.Campo(Largura / 2, y, Largura / 2, QStringLiteral("Data de Quitação:"), c.Empresa.Quitacao);
}

} // namespace

TDesenhoGuias::TDesenhoGuias(TDocumentoGuias documento) : m_documento(std::move(documento)) {}

QPageLayout TDesenhoGuias::LayoutPagina() const
{
    // A4 portrait with 10 mm margins leaves the usable area of 190 × 277 mm that the drawing
    // constants assume.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

int TDesenhoGuias::Imprimir(QPagedPaintDevice &dispositivo) const
{
    // An empty document draws nothing and reports 0 pages.
    if (m_documento.Paginas.isEmpty())
        return 0;
    QPainter pintor;
    // If painting cannot start on the device, 0 is returned.
    if (!pintor.begin(&dispositivo))
        return 0;
    // The scale comes from the device's logical DPI, so the same millimetres fit the screen
    // preview and a high-resolution printer.
    const TPincel pincel(pintor, dispositivo.logicalDpiX() / 25.4);
    // The logo is loaded once per printing and shared by every page; with no logo path the header
    // is drawn without one.
    const QImage logotipo = m_documento.Logotipo.isEmpty() ? QImage() : QImage(m_documento.Logotipo);
    for (qsizetype i = 0; i < m_documento.Paginas.size(); ++i) {
        // Each page after the first starts with newPage; if that fails, the printing stops with 0.
        if (i > 0 && !dispositivo.newPage())
            return 0;
        const auto &pagina = m_documento.Paginas[i];
        // Each page holds either a guide or a statement; anything that is not a guide is drawn as
        // a statement.
        if (const auto *guia = std::get_if<TGuiaImpressa>(&pagina))
            DesenharGuia(pincel, m_documento, *guia, logotipo);
        else
            DesenharComprovante(pincel, m_documento, std::get<TComprovanteImpresso>(pagina));
    }
    // The page count is only reported when the painter ends cleanly.
    return pintor.end() ? static_cast<int>(m_documento.Paginas.size()) : 0;
}
