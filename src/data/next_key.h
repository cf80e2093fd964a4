#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

// Rows numbered "highest plus one" within a group of a table (the templates
// of one client, the documents of one client). The number is read and the
// row inserted in one transaction (a savepoint inside the caller's); when
// another workstation inserted the same number first, the table's key refuses
// the row and the whole step is tried again with the next number.
struct NextKey
{
    QString table;
    QStringList groupColumns; // the columns that form the group, in order
    QVariantList groupValues;
    QString numberColumn;
};

// The number the next row of the group would get now (1 for an empty group).
// Inside a transaction the group stays locked until it ends, so no other
// workstation takes the same number meanwhile.
int nextKeyNumber(const QSqlDatabase &db, const NextKey &key);

// Calls insert(number) with the next number until the insert is not refused
// as a duplicate (at most `attempts` times); answers the number used. Any
// other failure is thrown at once and leaves nothing behind.
int insertWithNextKey(const QSqlDatabase &db, const NextKey &key, const std::function<void(int)> &insert,
                      int attempts = 5);
