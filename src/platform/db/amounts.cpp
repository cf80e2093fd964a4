#include "amounts.h"

#include <QString>

#include <cmath>

double atScale(double value, int scale)
{
    if (!std::isfinite(value))
        return value;
    const double factor = std::pow(10.0, scale);
    // Fifteen significant digits drop the binary noise (1.005 * 100 is
    // 100.49999999999999) before the half is rounded away from zero.
    const double scaled = QString::number(value * factor, 'g', 15).toDouble();
    return std::round(scaled) / factor;
}
