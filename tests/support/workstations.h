#pragma once

#include "testdatabase.h"

#include <QSqlDatabase>

#include <functional>

// Runs `work` at the same time on two workstations, each in a thread of its
// own with a connection of its own to the test database; `work` receives the
// connection and the workstation's index (0 or 1). Answers the refusal
// texts, empty when neither workstation was refused.
QString onTwoWorkstations(const TestDatabase &db, const std::function<void(QSqlDatabase &, int)> &work);

// Another workstation writes `sql` in a transaction it holds open for half a
// second while `step` runs here, then commits: a number both take is refused
// by the key to whichever writes second. Answers what `step` threw, empty
// when it went through.
QString whileAnotherWorkstationWrites(const TestDatabase &db, const QString &sql, const std::function<void()> &step);
