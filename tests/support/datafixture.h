#pragma once

#include "data/datamodulo.h"
#include "data/session.h"
#include "fixedclock.h"
#include "scriptedmessages.h"
#include "testdatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

#include <memory>
#include <optional>

// A company database with the tables and no rows (or the demo company), the
// data module connected to it, the session on company "01", location "01" and
// inventory type "01", and message boxes recorded instead of shown. Tests
// insert the rows they need. Given a moment, the clock is fixed there before
// the database is made (a demo's working day is that day), and is the real
// clock again when the fixture goes.
class DataFixture
{
    std::optional<FixedClock> clock; // made first, gone last

public:
    explicit DataFixture(TestDatabase::Content content = TestDatabase::Content::Schema) : db(content) { start(); }
    explicit DataFixture(const QDateTime &now, TestDatabase::Content content = TestDatabase::Content::Schema)
        : clock(std::in_place, now), db(content)
    {
        start();
    }

    QSqlDatabase connection() const { return dm.puntoventa(); }
    QVariant scalar(const QString &sql, const QVariantList &values = {}) const { return db.scalar(sql, values); }
    void exec(const QString &sql, const QVariantList &values = {}) const { db.exec(sql, values); }

    // The rows of a query, one "a|b|c" text each: null as "null", numbers as
    // values, whatever scale the engine prints them with ("01" reads 1).
    QStringList rows(const QString &sql) const
    {
        QSqlQuery q(connection());
        q.exec(sql);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (int i = 0; i < q.record().count(); ++i) {
                bool number = false;
                const double value = q.value(i).toString().toDouble(&number);
                cells << (q.value(i).isNull() ? QStringLiteral("null")
                          : number         ? QString::number(value)
                                           : q.value(i).toString());
            }
            out << cells.join(u'|');
        }
        return out;
    }

    TestDatabase db;
    TestConfig config;
    TFDataModulo dm;
    ScriptedMessages *messages = nullptr;

private:
    void start()
    {
        config.write(TestConfig::Folder::First, QStringLiteral("vazuzod.txt"), {db.connectionString()});
        resetSession();
        dm.DataModuleCreate();
        Session &s = session();
        s.CiaCodigo = QStringLiteral("01");
        s.LocCodigo = QStringLiteral("01");
        s.TpiCodigo = QStringLiteral("01");
        messages = &ScriptedMessages::install();
    }
};

// The demo company on its working day, the day it is loaded (fixed at
// 13/12/2026, 10:00), with ADMIN signed in, the company's tax rate and fiscal
// receipts: what the window suites drive as a clerk would. The clock is the
// real one again when the fixture goes.
inline std::unique_ptr<DataFixture> demoWorkday()
{
    auto fx = std::make_unique<DataFixture>(QDateTime(QDate(2026, 12, 13), QTime(10, 0)), TestDatabase::Content::Demo);
    Session &s = session();
    s.UsrCodigo = QStringLiteral("ADMIN");
    s.CiaItbis = 18;
    s.LocIndNcf = true;
    s.MonCodigo = QStringLiteral("RD");
    return fx;
}
