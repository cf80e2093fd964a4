/*
 * Turns database failures into messages for users. DatabaseError sorts a QSqlError into a few
 * kinds by its native code or, failing that, its text, and picks a Spanish message for each kind.
 * RowChanged carries a reason and a default message. Both derive from UserError, which keeps its
 * message as UTF-8 as well.
 */
#include "errors.h"

#include <QSqlError>

UserError::UserError(QString message)
    : message_(std::move(message)), utf8_(message_.toUtf8())
{
}

namespace {

// Checks run in order and the first match wins: duplicate key, then missing value, then a
// still-referenced row. The text matches catch drivers whose codes are not listed.
DatabaseError::Kind classify(const QSqlError &error)
{
    const QString code = error.nativeErrorCode();
    const QString text = error.databaseText();
    // PostgreSQL states, SQLite extended codes and SQL Server numbers, then the texts.
    if (code == u"23505" || code == u"2067" || code == u"1555" || code == u"2627" || code == u"2601"
        || text.contains(u"UNIQUE constraint", Qt::CaseInsensitive)
        || text.contains(u"duplicate key", Qt::CaseInsensitive))
        return DatabaseError::Kind::DuplicateKey;
    if (code == u"23502" || code == u"1299" || code == u"515"
        || text.contains(u"NOT NULL constraint", Qt::CaseInsensitive)
        || text.contains(u"null value in column", Qt::CaseInsensitive))
        return DatabaseError::Kind::MissingValue;
    if (code == u"23503" || code == u"787" || code == u"547"
        || text.contains(u"FOREIGN KEY constraint", Qt::CaseInsensitive)
        || text.contains(u"foreign key", Qt::CaseInsensitive))
        return DatabaseError::Kind::StillReferenced;
    return DatabaseError::Kind::Other;
}

QString messageFor(DatabaseError::Kind kind, const QSqlError &error)
{
    switch (kind) {
    case DatabaseError::Kind::DuplicateKey:
        return QStringLiteral("Ya existe un registro con ese código. Por favor verifique.");
    case DatabaseError::Kind::MissingValue:
        return QStringLiteral("Falta un dato obligatorio. Por favor verifique.");
    case DatabaseError::Kind::StillReferenced:
        return QStringLiteral("El registro está relacionado con otros datos. Por favor verifique.");
    case DatabaseError::Kind::Other:
        break;
    }
    // Other errors show the database's own text, or the driver's text when that is empty, after a
    // fixed prefix.
    QString detail = error.databaseText().trimmed();
    if (detail.isEmpty())
        detail = error.driverText().trimmed();
    return QStringLiteral("Error en la base de datos: %1").arg(detail);
}

} // namespace

// classify() runs twice, once for the message and once for kind_. The full error text and the
// statement are kept beside the user message.
DatabaseError::DatabaseError(const QSqlError &error, const QString &statement)
    : UserError(messageFor(classify(error), error)),
      kind_(classify(error)),
      driverText_(error.text()),
      statement_(statement)
{
}

// An empty message gives the standard notice that another user changed or deleted the row.
RowChanged::RowChanged(Why why, const QString &message)
    : UserError(message.isEmpty()
                    ? QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique.")
                    : message),
      why_(why)
{
}
