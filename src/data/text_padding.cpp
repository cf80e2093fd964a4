/*
 * Pads or cuts a text to a fixed width for printed tickets; a negative width counts as zero,
 * giving an empty text.
 */
#include "data/text_padding.h"

QString RellenaTexto(QChar Relleno, const QString &Texto, int Modo, int Ancho)
{
    const int width = qMax(0, Ancho);
    if (Texto.size() >= width)
        return Texto.left(width);
    const int missing = width - int(Texto.size());
    switch (Modo) {
    case 0: {
        // Each side gets missing / 2 characters, so an odd difference leaves the result one short.
        // Example: "ab" to width 5 gets one fill on each side and ends up 4 long.
        const QString fill(missing / 2, Relleno);
        return fill + Texto + fill;
    }
    case 1:
        return QString(missing, Relleno) + Texto;
    case 2:
        return Texto + QString(missing, Relleno);
    case 5:
        return QString(missing / 2, Relleno) + Texto;
    case 6:
        return Texto + QString(missing / 2, Relleno);
    default:
        return Texto;
    }
}
