/*
 * Checks the navigator against datasets from the shared test database: which buttons are enabled
 * for the bound dataset's position and state, and what a click does to the stored rows. Deletes
 * ask through the installed test messages, which answer No until told otherwise, so the test can
 * check both what was asked and what was removed. A delete refused by its check shows only the
 * refusal. A row named by its owner's question function gets a question that names it. A post that
 * fails leaves the dataset editing.
 */
#include "platform/db/errors.h"
#include "platform/widgets/navigator.h"
#include "widgetsuite.h"

#include <QToolButton>
#include <QtTest>

// The navigator: its buttons act on the bound dataset and follow its state.
class TestNavigator : public WidgetSuite
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    void init() { installMessages(); }

    void navigatorActsOnTheBoundDataset()
    {
        auto ds = statuses();
        Navigator nav;
        // With no dataset bound, no button can act.
        for (int b = 0; b < Navigator::ButtonCount; ++b)
            QVERIFY(!nav.button(Navigator::Button(b))->isEnabled());
        nav.setDataset(ds.get());
        // A freshly opened dataset sits on its first row and is not editing, so only forward moves
        // are offered.
        QVERIFY(!nav.button(Navigator::Prior)->isEnabled());
        QVERIFY(nav.button(Navigator::Next)->isEnabled());
        QVERIFY(!nav.button(Navigator::Post)->isEnabled());

        nav.button(Navigator::Next)->click();
        QCOMPARE(ds->currentIndex(), 1);
        QVERIFY(nav.button(Navigator::Prior)->isEnabled());
        nav.button(Navigator::Last)->click();
        // The status list has five rows, so Last lands on index 4 and Next turns off.
        QCOMPARE(ds->currentIndex(), 4);
        QVERIFY(!nav.button(Navigator::Next)->isEnabled());

        nav.button(Navigator::Edit)->click();
        QVERIFY(nav.button(Navigator::Post)->isEnabled());
        QVERIFY(!nav.button(Navigator::Edit)->isEnabled());
        ds->setValue(QStringLiteral("descripcion"), QStringLiteral("Anulada"));
        nav.button(Navigator::Post)->click();
        QCOMPARE(storedDescription(4), QStringLiteral("Anulada"));

        // The test messages answer No by default, so the question is shown and nothing is deleted.
        nav.button(Navigator::Delete)->click(); // answered No
        QCOMPARE(ds->recordCount(), 5);
        messages->answer(true);
        nav.button(Navigator::Delete)->click();
        QCOMPARE(ds->recordCount(), 4);
        QVERIFY(storedDescription(4).isEmpty());
        // Both clicks asked the same plain question, since no delete question was set for this
        // dataset.
        QCOMPARE(messages->texts(), QStringList(2, QStringLiteral("¿Borrar el registro?")));

        // Destroying the dataset unbinds it from the navigator, which then disables its buttons
        // again.
        ds.reset();
        QVERIFY(!nav.dataset());
        QVERIFY(!nav.button(Navigator::First)->isEnabled());
    }

    void navigatorHints()
    {
        const QStringList hints = {"Primer Registro",    "Registro Anterior", "Siguiente Registro", "Ultimo Registro",
                                   "Insertar Registro",  "Borrar Registro",   "Modificar Registro", "Grabar Registro",
                                   "Cancelar Edición",   "Refrescar Datos"};
        Navigator nav;
        // The tooltips follow the Button enum order, from First to Refresh.
        for (int b = 0; b < Navigator::ButtonCount; ++b)
            QCOMPARE(nav.button(Navigator::Button(b))->toolTip(), hints.at(b));
    }

    // The question names the row where its owner says what it is; a delete
    // its checks refuse is refused before anything is asked, and the row stays.
    void deleteAsksWhatTheOwnerNamesAndRefusesAtOnce_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("named");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("rowsLeft");
        QTest::newRow("refused") << true << true << QStringList{"No se puede borrar ningún status."} << 5;
        QTest::newRow("named") << false << true << QStringList{"¿Borrar el status Anulado?"} << 4;
        QTest::newRow("plain") << false << false << QStringList{"¿Borrar el registro?"} << 4;
    }

    void deleteAsksWhatTheOwnerNamesAndRefusesAtOnce()
    {
        QFETCH(bool, refused);
        QFETCH(bool, named);
        QFETCH(QStringList, texts);
        QFETCH(int, rowsLeft);
        // A connection of its own under a fixed name; the inner block destroys the dataset and
        // navigator before the connection is removed, so the connection is no longer in use when
        // it goes.
        TestDatabase own;
        QSqlDatabase ownDb = own.connect(QStringLiteral("navigator-delete"));
        {
            Dataset ds(ownDb, QStringLiteral("select codigo_compania, codigo_status_servicio, descripcion"
                                             " from status_servicio where codigo_compania = '01'"
                                             " order by codigo_status_servicio"));
            ds.setUpdateTable(QStringLiteral("status_servicio"),
                              {QStringLiteral("codigo_compania"), QStringLiteral("codigo_status_servicio")});
            if (refused)
                ds.onDeleteCheck([](Dataset &) { throw UserError(QStringLiteral("No se puede borrar ningún status.")); });
            if (named)
                ds.setDeleteQuestion([](const Dataset &d) {
                    return QStringLiteral("¿Borrar el status %1?").arg(d.text(QStringLiteral("descripcion")).trimmed());
                });
            ds.open();
            // The last row by code is status 4; it is renamed in the database and refreshed, so
            // the question reads "Anulado" from the current row.
            ds.last();
            own.exec(QStringLiteral("update status_servicio set descripcion = 'Anulado' where codigo_compania = '01'"
                                    " and codigo_status_servicio = 4"));
            ds.refresh();
            Navigator nav;
            nav.setDataset(&ds);
            // Yes is answered in every row, so a question leads to a delete (five rows become
            // four), while a refused check throws before any question, and all five rows stay.
            messages->answer(true);
            nav.click(Navigator::Delete);
            QCOMPARE(messages->texts(), texts);
            QCOMPARE(own.scalar(QStringLiteral("select count(*) from status_servicio where codigo_compania = '01'")).toInt(),
                     rowsLeft);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("navigator-delete"));
    }

    void failedPostIsShownAndKeepsTheEdit()
    {
        auto ds = statuses();
        Navigator nav;
        nav.setDataset(ds.get());
        ds->insert();
        ds->setValue(QStringLiteral("codigo_compania"), QStringLiteral("01"));
        // Code 1 is already stored, so the insert fails when posted.
        ds->setValue(QStringLiteral("codigo_status_servicio"), 1); // already there
        nav.button(Navigator::Post)->click();
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.first().kind, QStringLiteral("error"));
        // The failure is shown as one error, and the dataset stays inserting so the typed row is
        // not lost; the cancel below returns it to browsing.
        QCOMPARE(ds->state(), Dataset::State::Insert);
        ds->cancel();
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
