#include "format.h"

#include "platform/numbertext.h"

#include <QDate>
#include <QDateTime>


namespace report {

namespace {

bool isNumberPattern(const QString &pattern)
{
    for (QChar c : pattern)
        if (c != u'#' && c != u'0' && c != u',' && c != u'.')
            return false;
    return !pattern.isEmpty();
}

QString datePattern(const QString &pattern)
{
    QString qt = pattern;
    qt.replace(u'm', u'M'); // months; minutes are not used in report dates
    return qt;
}

// The `count` digits of a text from `at` as a number, -1 when one is no digit.
int digits(QStringView text, qsizetype at, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        n = n * 10 + (c - u'0');
    }
    return n;
}

// "yyyy-mm-dd" read as Qt::ISODate reads it, without parsing a format: a
// report reads one such text for every date of every row.
QDate isoDate(QStringView text)
{
    const int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    if (y < 0 || m < 0 || d < 0)
        return QDate::fromString(text.left(10), Qt::ISODate);
    return QDate(y, m, d);
}

// As QDate::toString("dd/MM/yyyy") writes a date of years 1 to 9999.
QString dayMonthYear(QDate date)
{
    const int y = date.year(), m = date.month(), d = date.day();
    if (y < 1 || y > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    QString text(10, Qt::Uninitialized);
    char16_t *c = reinterpret_cast<char16_t *>(text.data());
    const auto put = [&c](int value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            c[i] = char16_t(u'0' + value % 10);
            value /= 10;
        }
        c += width;
    };
    put(d, 2);
    *c++ = u'/';
    put(m, 2);
    *c++ = u'/';
    put(y, 4);
    return text;
}

QDate asDate(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    if (value.metaType().id() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    // Engines that keep dates as text give "yyyy-mm-dd", maybe with a time.
    if (text.size() >= 10 && text[4] == u'-' && text[7] == u'-')
        return isoDate(text);
    return {};
}

} // namespace

QString displayText(const QVariant &value, const QString &pattern)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (isNumberPattern(pattern)) {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        return NumberText::format(number, pattern);
    }
    const QDate date = asDate(value);
    if (date.isValid()) {
        const QString qt = datePattern(pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : pattern);
        return qt == u"dd/MM/yyyy" ? dayMonthYear(date) : date.toString(qt);
    }
    if (value.metaType().id() == QMetaType::Double) {
        QString text = QString::number(value.toDouble(), 'f', 6);
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
        return text;
    }
    return value.toString();
}

} // namespace report
