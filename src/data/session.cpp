#include "session.h"

namespace {
Session &instance()
{
    static Session s;
    return s;
}
} // namespace

Session &session()
{
    return instance();
}

void resetSession()
{
    instance() = Session();
}
