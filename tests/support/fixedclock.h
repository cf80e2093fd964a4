#pragma once

#include "platform/clock.h"

#include <QDateTime>

// "Now" fixed at one moment for as long as this lives; the program has the
// real clock again when it goes, however the test ends. A test may still move
// the fixed moment with Clock::setFixed meanwhile.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &moment) { Clock::setFixed(moment); }
    ~FixedClock() { Clock::setFixed({}); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
};
