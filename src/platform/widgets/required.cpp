/*
 * Focuses the first box holding only blanks and throws its message as a UserError.
 */
#include "required.h"

#include "platform/db/errors.h"

#include <QLineEdit>

void requireFilled(std::initializer_list<RequiredBox> boxes)
{
    for (const RequiredBox &r : boxes)
        if (r.box->text().trimmed().isEmpty()) {
            r.box->setFocus();
            throw UserError(QString::fromUtf8(r.message));
        }
}
