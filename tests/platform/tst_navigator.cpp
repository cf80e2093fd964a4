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
        for (int b = 0; b < Navigator::ButtonCount; ++b)
            QVERIFY(!nav.button(Navigator::Button(b))->isEnabled());
        nav.setDataset(ds.get());
        QVERIFY(!nav.button(Navigator::Prior)->isEnabled());
        QVERIFY(nav.button(Navigator::Next)->isEnabled());
        QVERIFY(!nav.button(Navigator::Post)->isEnabled());

        nav.button(Navigator::Next)->click();
        QCOMPARE(ds->currentIndex(), 1);
        QVERIFY(nav.button(Navigator::Prior)->isEnabled());
        nav.button(Navigator::Last)->click();
        QCOMPARE(ds->currentIndex(), 4);
        QVERIFY(!nav.button(Navigator::Next)->isEnabled());

        nav.button(Navigator::Edit)->click();
        QVERIFY(nav.button(Navigator::Post)->isEnabled());
        QVERIFY(!nav.button(Navigator::Edit)->isEnabled());
        ds->setValue(QStringLiteral("descripcion"), QStringLiteral("Anulada"));
        nav.button(Navigator::Post)->click();
        QCOMPARE(storedDescription(4), QStringLiteral("Anulada"));

        nav.button(Navigator::Delete)->click(); // answered No
        QCOMPARE(ds->recordCount(), 5);
        messages->answer(true);
        nav.button(Navigator::Delete)->click();
        QCOMPARE(ds->recordCount(), 4);
        QVERIFY(storedDescription(4).isEmpty());
        QCOMPARE(messages->texts(), QStringList(2, QStringLiteral("¿Borrar el registro?")));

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
        for (int b = 0; b < Navigator::ButtonCount; ++b)
            QCOMPARE(nav.button(Navigator::Button(b))->toolTip(), hints.at(b));
    }

    void failedPostIsShownAndKeepsTheEdit()
    {
        auto ds = statuses();
        Navigator nav;
        nav.setDataset(ds.get());
        ds->insert();
        ds->setValue(QStringLiteral("codigo_compania"), QStringLiteral("01"));
        ds->setValue(QStringLiteral("codigo_status_servicio"), 1); // already there
        nav.button(Navigator::Post)->click();
        QCOMPARE(messages->shown.size(), 1);
        QCOMPARE(messages->shown.first().kind, QStringLiteral("error"));
        QCOMPARE(ds->state(), Dataset::State::Insert);
        ds->cancel();
    }
};

QTEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
