#include "number_text.h"

#include <QLocale>

#include <cmath>

double plainNumber(double value)
{
    return QString::number(value, 'g', 15).toDouble();
}

QString formatNumber(double value, const QString &pattern)
{
    if (pattern.isEmpty())
        return QString::number(plainNumber(value), 'g', 15);
    const qsizetype point = pattern.indexOf(u'.');
    const QString integerPart = point < 0 ? pattern : pattern.left(point);
    const int decimals = point < 0 ? 0 : int(pattern.size() - point - 1);
    const bool grouped = integerPart.contains(u',');
    const int minimumDigits = int(integerPart.count(u'0'));

    const double rounded = atScale(value, decimals);
    QString digits = QString::number(std::fabs(rounded), 'f', decimals);
    QString whole = point < 0 ? digits : digits.left(digits.indexOf(u'.'));
    const QString fraction = decimals > 0 ? digits.mid(digits.indexOf(u'.')) : QString();
    if (whole == u"0" && minimumDigits == 0)
        whole.clear();
    while (whole.size() < minimumDigits)
        whole.prepend(u'0');
    if (grouped)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    const bool negative = rounded < 0;
    return (negative ? QStringLiteral("-") : QString()) + whole + fraction;
}
