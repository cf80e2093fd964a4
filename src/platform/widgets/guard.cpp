/*
 * Turns anything thrown by interface work into an error box: guarded() catches all and passes it
 * to reportException(), which picks the text by type.
 */
#include "guard.h"

#include "platform/db/errors.h"
#include "platform/messages.h"

bool guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (...) {
        reportException(std::current_exception());
        return false;
    }
}

void reportException(const std::exception_ptr &error)
{
    try {
        // Rethrowing matches the stored exception against the catch clauses below.
        std::rethrow_exception(error);
    } catch (const UserError &refusal) {
        if (!refusal.message().isEmpty())
            showError(refusal.message());
    } catch (const std::exception &failure) {
        showError(QString::fromLocal8Bit(failure.what()));
    } catch (...) {
        showError(QStringLiteral("Error inesperado."));
    }
}
