/*
 * Returns the fixed moment once one is set, otherwise the real current time.
 */
#include "clock.h"

namespace {
QDateTime &fixed()
{
    static QDateTime moment;
    return moment;
}
} // namespace

QDateTime Clock::now()
{
    return fixed().isValid() ? fixed() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    fixed() = moment;
}
