#pragma once

#include <QList>
#include <QString>

class QPainter;
class QRectF;

// One bar of a barcode, in narrow-element widths from the first bar.
struct TBarra {
    int Inicio = 0;
    int Largura = 0;
    bool operator==(const TBarra &) const = default;
};

// The bars of an Interleaved 2 of 5 symbol (the bank collection barcode): start, the digit pairs
// (the first digit in the bars, the second in the spaces), stop.
struct TBarrasI25 {
    QList<TBarra> Barras;
    int Modulos = 0; // the symbol's width in narrow elements, quiet zones excluded

    bool Vazio() const { return Barras.isEmpty(); }
};

// Interleaved 2 of 5 for the printed guides. The library of the system draws this symbology with
// a wide element three times the narrow one only, so it gives the bars of that ratio; every other
// ratio (the company copy prints 2) comes from the digit patterns encoded here. Both are drawn the
// same way, as filled rectangles, with the quiet zones a bank scanner needs on both sides.
namespace CodigoBarrasI25
{

// The narrow element printed: 0.254 mm, which makes the 44-digit collection barcode 103 mm long at
// a ratio of 3.
inline constexpr double ModuloMm = 0.254;
// The bar height of the guides: 50 screen pixels at 96 per inch, the 13 mm of the bank's layout.
inline constexpr double AlturaMm = 50 * 25.4 / 96;
// The blank kept before and after the bars: at least ten narrow elements and a quarter inch.
inline constexpr double MargemMm = 6.35;

// The bars of an even number of digits with the wide element `razao` narrow ones wide (2 or 3);
// empty for any other text or ratio.
TBarrasI25 Codificar(const QString &digitos, int razao);
// The same bars at the ratio 3 from the barcode library; empty when it refuses the text.
TBarrasI25 CodificarBiblioteca(const QString &digitos);
// The bars for a ratio: the library's at 3, ours at any other.
TBarrasI25 Barras(const QString &digitos, int razao);

// The width of the symbol with its quiet zones, in millimetres.
double LarguraMm(const TBarrasI25 &barras);
// Draws the bars from the left of the area, after the quiet zone, as tall as the area, with
// `pixelsPorMm` the device's scale. Nothing is drawn in the quiet zones.
void Desenhar(QPainter &pintor, const TBarrasI25 &barras, const QRectF &area, double pixelsPorMm);

} // namespace CodigoBarrasI25
