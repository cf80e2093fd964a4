#pragma once

#include "platform/db/amounts.h"

#include <QString>

// Numbers as the windows and reports write them: "." for decimals, "," for
// thousands, whatever the machine's language, rounded half away from zero
// at the decimals shown.

// A value as a plain number text holds it (fifteen significant digits).
double plainNumber(double value);

// The value in a display pattern ("###,##0.00", "#0.00", ...), written by
// the program's one number formatter (NumberText::format).
QString formatNumber(double value, const QString &pattern);
