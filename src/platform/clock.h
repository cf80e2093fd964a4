#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// "Now" and "today" for the whole program. Tests fix the time with setFixed().
class Clock
{
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }

    static void setFixed(const QDateTime &moment); // an invalid moment returns to the real clock
};
