#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class QSqlError;

// An operation refused for a reason the user must read. The text is Spanish and
// shown as it is, after whatever transaction was open has been rolled back.
class UserError : public std::exception
{
public:
    explicit UserError(QString message);
    const QString &message() const { return message_; }
    const char *what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// A statement the database refused. The message says in Spanish what went wrong;
// the driver's own text stays available for the details box.
class DatabaseError : public UserError
{
public:
    enum class Kind { DuplicateKey, MissingValue, StillReferenced, Other };

    explicit DatabaseError(const QSqlError &error, const QString &statement = {});
    Kind kind() const { return kind_; }
    const QString &driverText() const { return driverText_; }
    const QString &statement() const { return statement_; }

private:
    Kind kind_;
    QString driverText_;
    QString statement_;
};

// A row written back was changed or deleted by another workstation since it
// was read: nothing of it was written. A row that is gone should leave the
// screen: whoever shows it reads its list again.
class RowChanged : public UserError
{
public:
    enum class Why { Changed, Gone };
    // "El registro fue modificado o borrado por otro usuario. Por favor
    // verifique." unless a message names the row.
    explicit RowChanged(Why why = Why::Changed, const QString &message = {});
    bool gone() const { return why_ == Why::Gone; }

private:
    Why why_;
};
