/*
 * Thin wrappers: fifteen-digit rounding through text, and delegation to NumberText.
 */
#include "number_text.h"

#include "platform/numbertext.h"

double plainNumber(double value)
{
    return QString::number(value, 'g', 15).toDouble();
}

QString formatNumber(double value, const QString &pattern)
{
    return NumberText::format(value, pattern);
}
