/*
 * Qt Test cases for the Controls helpers. They check which field a lookup on each kind of control
 * fills, where writeLookupCode puts a code for a data grid, a bound edit and a string grid, and
 * the lookup-capable tag. Each case builds its controls over the suite's statuses dataset with the
 * message sink reinstalled.
 */
#include "platform/widgets/binder.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/stringgrid.h"
#include "widgetsuite.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QtTest>

// Kinds of control: which field a lookup fills and where its code goes.
class TestControls : public WidgetSuite
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    void init() { installMessages(); }

    void lookupFieldFollowsTheKindOfControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("gridField");
        QTest::addColumn<QString>("field");
        // For a data grid, the field of the current column is used, here column 2, descripcion.
        QTest::newRow("data grid: current column") << "datagrid" << "" << "descripcion";
        QTest::newRow("bound edit: its field") << "boundedit" << "" << "codigo_fase";
        // A plain edit's field comes from its object name: "editclt_codigo" gives "clt_codigo" and
        // "asesven_codigo" gives "ven_codigo".
        QTest::newRow("plain edit: name without prefix") << "editclt_codigo" << "" << "clt_codigo";
        QTest::newRow("plain edit of another prefix") << "asesven_codigo" << "" << "ven_codigo";
        QTest::newRow("masked edit: none") << "masked" << "" << "";
        // A string grid only returns the field handed to lookupField. An editable combo returns
        // none even when one is handed over.
        QTest::newRow("string grid: the handed-over field") << "stringgrid" << "codigo_recurso" << "codigo_recurso";
        QTest::newRow("string grid without one") << "stringgrid" << "" << "";
        QTest::newRow("combo box: none") << "combo" << "codigo_recurso" << "";
    }

    void lookupFieldFollowsTheKindOfControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, gridField);
        QFETCH(QString, field);

        auto ds = statuses();
        QWidget window;
        auto *grid = new DataGrid(&window);
        grid->setDataset(ds.get());
        grid->setCurrentIndex(grid->model()->index(0, 2));
        auto *bound = new QLineEdit(&window);
        Controls::setDataField(bound, QStringLiteral("codigo_fase"));
        auto *plain = new QLineEdit(&window);
        // The plain edit carries the row's control name, so the name-based rows are read from it.
        plain->setObjectName(control);
        auto *masked = new QLineEdit(&window);
        masked->setObjectName(QStringLiteral("editfecha"));
        masked->setInputMask(QStringLiteral("99/99/9999"));
        auto *strings = new StringGrid(&window);
        auto *combo = new QComboBox(&window);
        combo->setEditable(true);

        const QHash<QString, QObject *> controls = {{"datagrid", grid},       {"boundedit", bound},
                                                    {"masked", masked},       {"stringgrid", strings},
                                                    {"combo", combo}};
        // Names not in the table fall back to the plain edit.
        QObject *target = controls.value(control, plain);
        QCOMPARE(Controls::lookupField(target, gridField), field);
        // The editable combo's inner line edit does not treat Enter as Tab.
        QVERIFY(!Controls::takesEnterAsTab(combo->lineEdit()));
    }

    void lookupCodeGoesWhereTheKindTakesIt()
    {
        auto ds = statuses();
        DataGrid grid;
        grid.setDataset(ds.get());
        grid.setCurrentIndex(grid.model()->index(1, 2));
        // A code written to a grid cell of a non-key column goes into that field and starts an
        // edit.
        Controls::writeLookupCode(&grid, QStringLiteral("X1"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("X1"));
        ds->cancel();
        grid.setCurrentIndex(grid.model()->index(1, 1)); // the key of a saved row stays
        // Column 1 is the key. A stored row keeps its key, so the write is ignored and the dataset
        // stays in Browse with key 1.
        Controls::writeLookupCode(&grid, QStringLiteral("7"));
        QCOMPARE(ds->state(), Dataset::State::Browse);
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 1);
        ds->insert(); // a new row takes it
        // After insert, the new row is at grid row recordCount(), and its key cell takes the code.
        grid.setCurrentIndex(grid.model()->index(ds->recordCount(), 1));
        Controls::writeLookupCode(&grid, QStringLiteral("7"));
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 7);
        ds->cancel();

        QLineEdit bound;
        Binder binder(ds.get());
        binder.bind(&bound, QStringLiteral("descripcion"));
        // A bound edit writes the code into its field.
        Controls::writeLookupCode(&bound, QStringLiteral("X2"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("X2"));
        ds->cancel();

        StringGrid strings;
        strings.setTitles({QStringLiteral("a"), QStringLiteral("b")});
        strings.setRowCount(2);
        strings.setCurrentCell(1, 1);
        // A string grid writes into its current cell.
        Controls::writeLookupCode(&strings, QStringLiteral("X3"));
        QCOMPARE(strings.cell(1, 1), QStringLiteral("X3"));

        QLineEdit tagged;
        QVERIFY(!Controls::isLookupCapable(&tagged));
        // Marking a control lookup-capable sets its tag to 99.
        Controls::setLookupCapable(&tagged);
        QCOMPARE(Controls::tag(&tagged), 99);
    }
};

QTEST_MAIN(TestControls)
#include "tst_controls.moc"
