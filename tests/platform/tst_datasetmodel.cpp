/*
 * Drives a DatasetModel over the suite's statuses dataset and checks that its rows and cells
 * follow every dataset operation: insert, post, cancel, filter, delete, close, reopen and
 * destruction. It also checks that setData writes fields through the dataset, moving it to the
 * edited row. Leaving that row posts the edit.
 */
#include "platform/widgets/datasetmodel.h"
#include "widgetsuite.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// The table model over a dataset: rows follow the dataset, edits write its fields.
class TestDatasetModel : public WidgetSuite
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    void init() { installMessages(); }

    void modelFollowsEveryChangeOfTheDataset()
    {
        auto ds = statuses();
        DatasetModel model(ds.get());
        // The tester checks each change the model reports against item-model rules and fails the
        // running test through QtTest on any breach.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("descripcion"));

        ds->insert();
        QCOMPARE(model.rowCount(), 6);
        // Writes go to the new sixth row (index 5). The 9 put in column 1 is the key later read
        // back by storedDescription(9).
        QVERIFY(model.setData(model.index(5, 1), 9));
        QVERIFY(model.setData(model.index(5, 0), QStringLiteral("01")));
        QVERIFY(model.setData(model.index(5, 2), QStringLiteral("Nueva")));
        QCOMPARE(model.index(5, 2).data().toString(), QStringLiteral("Nueva"));
        ds->post();
        QCOMPARE(model.rowCount(), 6);
        QCOMPARE(storedDescription(9), QStringLiteral("Nueva"));

        ds->insert();
        // An insert that is cancelled adds a row and then removes it, so the count returns to 6.
        ds->cancel();
        QCOMPARE(model.rowCount(), 6);

        ds->setFilter([](const RowView &row) { return row.text(QStringLiteral("descripcion")) != u"Nueva"; });
        ds->setFiltered(true);
        QCOMPARE(model.rowCount(), 5);
        ds->setFiltered(false);
        ds->last();
        // Removing the current last row takes the model from 6 rows back to 5.
        ds->remove();
        QCOMPARE(model.rowCount(), 5);
        ds->close();
        QCOMPARE(model.rowCount(), 0);
        ds->open();
        QCOMPARE(model.rowCount(), 5);
        // The model outlives the dataset: once the dataset is destroyed, it reports no rows.
        ds.reset();
        QCOMPARE(model.rowCount(), 0);
    }

    void editingACellWritesTheFieldAndLeavingTheRowPostsIt()
    {
        auto ds = statuses();
        DatasetModel model(ds.get());
        // Column 0 becomes descripcion and column 1 the code. The true last argument of the code
        // column makes it read-only, as the next check shows.
        model.setColumns({GridColumn{QStringLiteral("descripcion"), QStringLiteral("Descripción")},
                          GridColumn{QStringLiteral("codigo_status_servicio"), QStringLiteral("Código"), 0, true}});
        QVERIFY(!(model.flags(model.index(0, 1)) & Qt::ItemIsEditable));
        // Editing a cell in row 2 moves the dataset there and opens Edit, but the table keeps the
        // old text until the row is left.
        QVERIFY(model.setData(model.index(2, 0), QStringLiteral("Cerrada")));
        QCOMPARE(ds->currentIndex(), 2);
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(storedDescription(2), QStringLiteral("Cerrado"));
        // Writing in row 3 leaves row 2, which posts "Cerrada". The cancel below drops the pending
        // edit of row 3.
        QVERIFY(model.setData(model.index(3, 0), QStringLiteral("Cancelada")));
        QCOMPARE(storedDescription(2), QStringLiteral("Cerrada"));
        ds->cancel();
    }
};

QTEST_MAIN(TestDatasetModel)
#include "tst_datasetmodel.moc"
