/*
 * Turns an even count of digits into Interleaved 2 of 5 bars, given as start positions and widths
 * in narrow-element units. They come either from the digit patterns here or from the zint library,
 * and both paths give the same TBarrasI25. That lets LarguraMm and Desenhar size and draw the
 * symbol without knowing its source. Quiet zones are not part of the bars; they are added in
 * millimetres when measuring and drawing.
 */
#include "unCodigoBarrasI25.h"

#include <QPainter>
#include <QRectF>
#include <algorithm>
#include <memory>
#include <zint.h>

namespace CodigoBarrasI25
{

namespace
{

// Each digit's five elements, wide as 1: the weights 1, 2, 4, 7 and parity, as the symbology
// defines them.
constexpr const char *Padroes[10] = {"00110", "10001", "01001", "11000", "00101",
                                     "10100", "01100", "00011", "10010", "01010"};

// Digits are encoded in pairs, so an odd count ("123") is refused. Only ASCII 0–9 pass, which
// keeps every digitValue a valid index into Padroes.
bool Aceitavel(const QString &digitos)
{
    if (digitos.isEmpty() || digitos.size() % 2 != 0)
        return false;
    for (const QChar c : digitos)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Appends the elements, bar and space alternating from a bar, as bars with their positions.
class TMontagem
{
public:
    // Only bars are recorded; a space just advances Modulos. Example: the four narrow start
    // elements give bars at 0 and 2, with Modulos 4.
    void Elemento(int largura)
    {
        if (m_barra)
            m_barras.Barras.append(TBarra{m_barras.Modulos, largura});
        m_barras.Modulos += largura;
        m_barra = !m_barra;
    }
    TBarrasI25 Resultado() const { return m_barras; }

private:
    TBarrasI25 m_barras;
    bool m_barra = true;
};

} // namespace

TBarrasI25 Codificar(const QString &digitos, int razao)
{
    // Any ratio other than 2 or 3 gives an empty result, as does text that is refused.
    if (!Aceitavel(digitos) || razao < 2 || razao > 3)
        return {};
    TMontagem montagem;
    for (int i = 0; i < 4; ++i) // start: narrow bar, narrow space, twice
        montagem.Elemento(1);
    for (qsizetype par = 0; par < digitos.size(); par += 2) {
        // The first digit of the pair picks the bar widths and the second the space widths;
        // alternating the calls below interleaves them.
        const char *barras = Padroes[digitos[par].digitValue()];
        const char *espacos = Padroes[digitos[par + 1].digitValue()];
        for (int i = 0; i < 5; ++i) {
            // In a pattern, '1' is a wide element (razao modules) and '0' a narrow one.
            montagem.Elemento(barras[i] == '1' ? razao : 1);
            montagem.Elemento(espacos[i] == '1' ? razao : 1);
        }
    }
    montagem.Elemento(razao); // stop: wide bar, narrow space, narrow bar
    montagem.Elemento(1);
    montagem.Elemento(1);
    return montagem.Resultado();
}

TBarrasI25 CodificarBiblioteca(const QString &digitos)
{
    if (!Aceitavel(digitos))
        return {};
    // The deleter frees the symbol on every return path.
    const std::unique_ptr<zint_symbol, decltype(&ZBarcode_Delete)> simbolo(ZBarcode_Create(), &ZBarcode_Delete);
    if (!simbolo)
        return {};
    simbolo->symbology = BARCODE_C25INTER;
    simbolo->show_hrt = 0;
    const QByteArray texto = digitos.toLatin1();
    // A result at or above ZINT_ERROR is a failure; lower codes are warnings and are accepted.
    if (ZBarcode_Encode_and_Buffer_Vector(simbolo.get(), reinterpret_cast<const unsigned char *>(texto.constData()),
                                          static_cast<int>(texto.size()), 0) >= ZINT_ERROR ||
        !simbolo->vector || simbolo->width <= 0)
        return {};
    // The vector's unit is a fraction of the narrow element: its width over the symbol's modules.
    const double modulo = simbolo->vector->width / simbolo->width;
    // Modulos takes the symbol's width, so LarguraMm measures both sources alike.
    TBarrasI25 barras;
    barras.Modulos = simbolo->width;
    // Rectangle positions and widths are converted back to modules by rounding. They are sorted by
    // start so that the result does not depend on the library's list order.
    for (const zint_vector_rect *r = simbolo->vector->rectangles; r; r = r->next)
        barras.Barras.append(TBarra{qRound(r->x / modulo), qRound(r->width / modulo)});
    std::sort(barras.Barras.begin(), barras.Barras.end(),
              [](const TBarra &a, const TBarra &b) { return a.Inicio < b.Inicio; });
    return barras;
}

TBarrasI25 Barras(const QString &digitos, int razao)
{
    // Ratio 3 goes to the library; any other ratio goes to Codificar, which refuses all ratios
    // except 2.
    return razao == 3 ? CodificarBiblioteca(digitos) : Codificar(digitos, razao);
}

double LarguraMm(const TBarrasI25 &barras)
{
    // Example: a symbol of 100 modules is 100 × 0.254 + 2 × 6.35 = 38.1 mm.
    return barras.Modulos * ModuloMm + 2 * MargemMm;
}

void Desenhar(QPainter &pintor, const TBarrasI25 &barras, const QRectF &area, double pixelsPorMm)
{
    const double modulo = ModuloMm * pixelsPorMm;
    // The bars start one quiet zone in from the left of the area; nothing is drawn in that zone.
    const double inicio = area.left() + MargemMm * pixelsPorMm;
    for (const TBarra &b : barras.Barras)
        pintor.fillRect(QRectF(inicio + b.Inicio * modulo, area.top(), b.Largura * modulo, area.height()), Qt::black);
}

} // namespace CodigoBarrasI25
