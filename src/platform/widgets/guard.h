#pragma once

#include <exception>
#include <functional>

// Runs a piece of user-interface work and shows whatever it throws in the
// standard error box, so that no error escapes into the event loop. A
// refusal without text ends the work silently (its message was shown before
// it was raised). True when the work ran to its end.
bool guarded(const std::function<void()> &work);

// Shows the error an exception carries, as guarded() does; for code that
// catches with catch (...) itself.
void reportException(const std::exception_ptr &error);
