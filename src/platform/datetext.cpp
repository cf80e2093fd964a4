/*
 * Parses and formats dates and hours with fixed patterns, whatever the locale. readMoment and
 * writeMoment combine the date and hour functions, and the refusal texts quote what was typed.
 */
#include "datetext.h"

#include <QRegularExpression>
#include <QTime>

QDate DateText::read(const QString &text)
{
    static const QRegularExpression slashed(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})$)"));
    static const QRegularExpression digits(QStringLiteral(R"(^(\d{2})(\d{2})(\d{4})$)"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch m = slashed.match(trimmed);
    // The digit form splits as a two-digit day, a two-digit month and a four-digit year: 20032025
    // gives 20/03/2025.
    if (!m.hasMatch())
        m = digits.match(trimmed);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    // A two-digit year moves into this century: 25 becomes 2025.
    if (m.capturedLength(3) == 2)
        year += 2000;
    // QDate stays invalid for impossible parts such as 31/02, and that null date is returned as it
    // is.
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString DateText::write(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString DateText::shownHour(const QString &stored)
{
    const QTime time = QTime::fromString(stored.trimmed(), QStringLiteral("hh:mm:ss"));
    return time.isValid() ? writeTime(time) : stored;
}

QString DateText::refusal(const QString &typed)
{
    return QStringLiteral("La fecha %1 no es válida.").arg(typed.trimmed());
}

QTime DateText::readTime(const QString &text)
{
    static const QRegularExpression hour(QStringLiteral(R"(^(\d{1,2}):(\d{1,2})(?::(\d{2}))?$)"));
    const QRegularExpressionMatch m = hour.match(text.trimmed());
    // An absent seconds group captures empty text, which converts to 0; QTime stays invalid for
    // hour 25 or minute 60.
    return m.hasMatch() ? QTime(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QTime();
}

QString DateText::writeTime(const QTime &time, bool seconds)
{
    return time.isValid() ? time.toString(seconds ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm")) : QString();
}

QString DateText::writeTypedTime(const QString &typed)
{
    // Two colons mean seconds were typed, so the output keeps them.
    return writeTime(readTime(typed), typed.count(u':') == 2);
}

QString DateText::timeRefusal(const QString &typed)
{
    return QStringLiteral("La hora %1 no es válida.").arg(typed.trimmed());
}

QDateTime DateText::readMoment(const QString &text)
{
    const QStringList parts = text.simplified().split(u' ');
    // simplified() collapses runs of blanks, so "20/03/2025   08:30" splits into two parts, and a
    // third part refuses the text.
    if (parts.size() > 2)
        return {};
    const QDate date = read(parts.value(0));
    const QTime time = parts.size() == 2 ? readTime(parts[1]) : QTime(0, 0);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

QString DateText::writeMoment(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QTime time = moment.time();
    // Seconds are ignored here: 00:00:30 still writes as the date alone.
    if (time.hour() == 0 && time.minute() == 0)
        return write(moment.date());
    return write(moment.date()) + u' ' + writeTime(time);
}
