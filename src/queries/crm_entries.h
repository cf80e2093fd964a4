#pragma once

#include "platform/db/querybuilder.h"

#include <QDate>
#include <QSqlDatabase>
#include <QStringList>

#include <memory>

class Dataset;

// The CRM notes a company keeps about its clients and projects.

// The notes as the CRM window lists and edits them, read by the statement
// composeCrmSearch composes (setQuery), and written to crm by their key,
// only the columns a note keeps (the descriptions beside them are read
// only). A note is saved with a type and a state (refused otherwise, naming
// the box). A new note belongs to the company `cia`; one saved without a
// number takes the next of its type; the type and state descriptions shown
// follow the codes a note is saved with.
std::unique_ptr<Dataset> crmNotes(const QSqlDatabase &db, const QString &cia);

// The notes of a company with their type and state descriptions, for a
// client and a project (codes as the lists hold them; blank: any) and a
// range of estimated start dates (invalid: open on that side). Every note
// stored is listed: one whose type or state has no row (or none at all)
// shows a blank description.
QueryBuilder composeCrmSearch(const QString &cliente, const QString &proyecto, const QDate &desde, const QDate &hasta,
                              const Dialect &dialect, const QString &company);
