#include "datetext.h"

#include <QRegularExpression>
#include <QTime>

QDate DateText::read(const QString &text)
{
    static const QRegularExpression slashed(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})$)"));
    static const QRegularExpression digits(QStringLiteral(R"(^(\d{2})(\d{2})(\d{4})$)"));
    const QString trimmed = text.trimmed();
    QRegularExpressionMatch m = slashed.match(trimmed);
    if (!m.hasMatch())
        m = digits.match(trimmed);
    if (!m.hasMatch())
        return {};
    int year = m.captured(3).toInt();
    if (m.capturedLength(3) == 2)
        year += 2000;
    return QDate(year, m.captured(2).toInt(), m.captured(1).toInt());
}

QString DateText::write(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QString DateText::shownHour(const QString &stored)
{
    const QTime time = QTime::fromString(stored.trimmed(), QStringLiteral("hh:mm:ss"));
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : stored;
}
