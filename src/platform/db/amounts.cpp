#include "amounts.h"

#include <QString>

#include <cmath>

double atScale(double value, int scale)
{
    if (!std::isfinite(value))
        return value;
    static const double powers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
    const double factor = scale >= 0 && scale <= 8 ? powers[scale] : std::pow(10.0, scale);
    double scaled = value * factor;
    // Binary noise can only decide the rounding of a value that sits on the
    // half (1.005 * 100 is 100.49999999999999): such a value is first read as
    // its fifteen significant digits, the text it stands for. Every other
    // value rounds the same either way.
    const double fraction = std::fabs(scaled - std::trunc(scaled));
    if (std::fabs(fraction - 0.5) <= 1e-12 * std::fmax(1.0, std::fabs(scaled)))
        scaled = QString::number(scaled, 'g', 15).toDouble();
    return std::round(scaled) / factor;
}
