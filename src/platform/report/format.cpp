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
        return QDate::fromString(text.left(10), Qt::ISODate);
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
    if (date.isValid())
        return date.toString(datePattern(pattern.isEmpty() ? QStringLiteral("dd/mm/yyyy") : pattern));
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
