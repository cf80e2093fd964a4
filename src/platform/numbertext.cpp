/*
 * Writes and reads numbers in the program's fixed notation, whatever the locale. format counts the
 * pattern's '0' and '#' signs on each side of the point, rounds through atScale, drops optional
 * trailing zeros, pads and groups the whole part, and adds a sign only to a result that is not
 * zero. parse accepts only correctly grouped digit text before handing it, without its commas, to
 * the C locale.
 */
#include "numbertext.h"

#include "platform/db/amounts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace NumberText {

QString format(double value, const QString &pattern)
{
    const qsizetype point = pattern.indexOf(u'.');
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString decimals = point < 0 ? QString() : pattern.mid(point + 1);
    const int minDecimals = int(decimals.count(u'0'));
    const int maxDecimals = minDecimals + int(decimals.count(u'#'));
    const int minWhole = int(whole.count(u'0'));
    const bool grouped = whole.contains(u',');

    // Round trip through fifteen significant digits, so 0.1 + 0.2 comes out as "0.3".
    if (pattern.isEmpty())
        return QString::number(QString::number(value, 'g', 15).toDouble(), 'g', 15);
    // Half away from zero at the decimals shown, as the decimal text rounds
    // (375.505 shows 375.51, not the binary neighbour's 375.50).
    QString digits = QString::number(std::fabs(atScale(value, maxDecimals)), 'f', maxDecimals);
    qsizetype dot = digits.indexOf(u'.');
    if (dot >= 0) {
        qsizetype end = digits.size();
        // Only zeros beyond the required decimals go: with "0.##", 2.50 becomes "2.5" and 2.00
        // becomes "2." and then "2".
        while (end - dot - 1 > minDecimals && digits.at(end - 1) == u'0')
            --end;
        digits.truncate(end);
        if (digits.endsWith(u'.'))
            digits.chop(1);
    }
    dot = digits.indexOf(u'.');
    QString integer = dot < 0 ? digits : digits.left(dot);
    const QString fraction = dot < 0 ? QString() : digits.mid(dot);
    // With no required whole digit, as in "#.##", 0.5 is written ".5".
    if (integer == u"0" && minWhole == 0 && !fraction.isEmpty())
        integer.clear();
    while (integer.size() < minWhole)
        integer.prepend(u'0');
    if (grouped)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, u',');

    QString result = integer + fraction;
    // -0.001 with "0.00" gives "0.00", so it gets no minus.
    const bool zero = std::none_of(result.cbegin(), result.cend(), [](QChar c) { return c.isDigit() && c != u'0'; });
    if (value < 0 && !zero)
        result.prepend(u'-');
    return result;
}

double plain(double value)
{
    return QString::number(value, 'g', 15).toDouble();
}

QString patternFor(int scale)
{
    if (scale <= 0)
        return QStringLiteral("0");
    // Scale 2 gives "#,##0.00"; zero or less gives "0".
    return QStringLiteral("#,##0.") + QString(scale, u'0');
}

std::optional<double> parse(const QString &text)
{
    QString t = text.trimmed();
    QString sign;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        sign = t.left(1);
        t = t.mid(1);
    }
    const qsizetype point = t.indexOf(u'.');
    const QString whole = point < 0 ? t : t.left(point);
    const QString fraction = point < 0 ? QString() : t.mid(point + 1);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    const auto allDigits = [](const QString &s) {
        return std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    if (!allDigits(fraction))
        return std::nullopt;
    const QStringList groups = whole.split(u',');
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const QString &g = groups.at(i);
        // A single group may have any length ("1234"); otherwise the first has one to three digits
        // and each later one exactly three, so "1,234" passes and "12,34" fails.
        const bool sized = groups.size() == 1 || (i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3);
        if (!sized || !allDigits(g))
            return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(
        sign + (whole.isEmpty() ? QStringLiteral("0") : groups.join(QString())) + (fraction.isEmpty() ? QString() : u'.' + fraction), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool isValueText(QStringView text)
{
    bool digit = false;
    for (QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (!QStringView(u" .,:/-+()%").contains(c))
            return false;
    }
    // A text made only of separators, such as "--", is no value.
    return digit;
}

} // namespace NumberText
