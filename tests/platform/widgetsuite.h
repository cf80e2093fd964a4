/*
 * Gives widget test suites one shared fixture: openDatabase builds a test database and opens the
 * "widgets" connection, and closeDatabase tears it down in reverse. The dataset helpers build open
 * Dataset objects on that connection, each with its update table and key columns. The stored*
 * helpers read committed values back through the fixture, so a test can compare what a grid wrote
 * with what the database holds.
 */
#pragma once

#include "data/schema.h"
#include "platform/db/dataset.h"
#include "platform/widgets/datasetmodel.h"
#include "scriptedmessages.h"
#include "testdatabase.h"

#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <memory>

// What the widget suites share: a demo database (its hours read as the
// company's schema says), the messages answered by the script, and two lists
// of company 01 to show and edit: its service statuses (codes 0 to 4) and its
// resources, both written back by key.
class WidgetSuite : public QObject
{
protected:
    std::unique_ptr<TestDatabase> fixture;
    QSqlDatabase db;
    ScriptedMessages *messages = nullptr;

    void openDatabase()
    {
        // Runs first, before the fixture or any connection exists.
        Schema::describeHourColumns();
        fixture = std::make_unique<TestDatabase>();
        db = fixture->connect(QStringLiteral("widgets"));
    }
    void closeDatabase()
    {
        // The handle is dropped before removeDatabase, since Qt keeps a connection in use and
        // warns while any QSqlDatabase copy still refers to it.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("widgets"));
        // The fixture goes last, once no connection uses it.
        fixture.reset();
    }
    // Stays nullptr until this is called.
    void installMessages() { messages = &ScriptedMessages::install(); }

    std::unique_ptr<Dataset> statuses()
    {
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_status_servicio, descripcion, estado"
                               " from status_servicio where codigo_compania = :cia order by codigo_status_servicio"));
        // The :cia parameter is bound before open, so only company 01's rows are read.
        ds->setParam(QStringLiteral("cia"), QStringLiteral("01"));
        // Rows are written back by company and status code.
        ds->setUpdateTable(QStringLiteral("status_servicio"),
                           {QStringLiteral("codigo_compania"), QStringLiteral("codigo_status_servicio")});
        ds->open();
        return ds;
    }
    QString storedDescription(int code) const
    {
        return fixture
            ->scalar(QStringLiteral("select descripcion from status_servicio where codigo_compania = '01'"
                                    " and codigo_status_servicio = ?"),
                     {code})
            .toString();
    }

    // Shown in a grid as code, description, flag and cost.
    std::unique_ptr<Dataset> resources()
    {
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_recurso, descripcion, disponible, costo_labor_directa"
                               " from recurso where codigo_compania = '01' order by codigo_recurso"));
        ds->setUpdateTable(QStringLiteral("recurso"), {QStringLiteral("codigo_compania"), QStringLiteral("codigo_recurso")});
        // Each new row starts in company 01, so it lies inside the query's filter and carries the
        // first key column.
        ds->onNewRecord([](Dataset &d) { d.setValue(QStringLiteral("codigo_compania"), QStringLiteral("01")); });
        ds->open();
        return ds;
    }
    static QList<GridColumn> resourceColumns()
    {
        return {{QStringLiteral("codigo_recurso"), QStringLiteral("Código")},
                {QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                {QStringLiteral("disponible"), QStringLiteral("Disponible")},
                {QStringLiteral("costo_labor_directa"), QStringLiteral("Labor Directa")}};
    }
    QVariant storedResource(int code, const QString &field) const
    {
        // The field name is pasted into the SQL text rather than bound, so it must be a column
        // name.
        return fixture->scalar(
            QStringLiteral("select %1 from recurso where codigo_compania = '01' and codigo_recurso = ?").arg(field),
            {code});
    }
};
