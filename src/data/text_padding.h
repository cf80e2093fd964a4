#pragma once

#include <QChar>
#include <QString>

// The fixed-width texts of printed tickets.

// Texto fitted to Ancho characters: cut to its first Ancho characters when it
// is that long; otherwise filled with Relleno on both sides (Modo 0, the
// result one character short when the difference is odd), on the left (1, 5)
// or on the right (2, 6). Modos 0, 5 and 6 fill half the difference, 1 and 2
// all of it. Other modes answer the text unchanged.
QString RellenaTexto(QChar Relleno, const QString &Texto, int Modo, int Ancho);
