#include "board/promultifuncion.h"
#include "ui_promultifuncion.h"

#include "datafixture.h"
#include "mdiframe.h"
#include "modalanswer.h"
#include "platform/db/errors.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/navigator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QtTest>

#include <memory>

// The board's "Materiales por Proyecto" tab on the demo company, typed into
// with the keyboard as a technician does.
class TestMaterialsTab : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    struct Tab
    {
        std::unique_ptr<MdiFrame> frame; // the main window the board opens in
        QPointer<TFpromultifuncion> board;
        DataGrid *grid = nullptr;
        Dataset *d = nullptr;
        QString lines; // the phase's stored lines
    };

    // The board opened from the menu on project 3's installation, its
    // materials tab open with the focus in the grid.
    Tab materialsTab()
    {
        Tab t;
        t.frame = std::make_unique<MdiFrame>([] { Forms::registerForm<TFpromultifuncion>(); }, QSize(1200, 800));
        if (!QTest::qWaitForWindowActive(&t.frame->frame))
            qWarning("the main window did not become active");
        t.board = AbreForma<TFpromultifuncion>(); // its first activation searches
        Ui::TFpromultifuncion &u = t.board->ui();
        u.Grid->setCurrentCell(4, 0);
        u.PageControl1->setCurrentWidget(u.tsMateriales);
        QCoreApplication::processEvents(); // the board takes its working size
        t.grid = u.DBAdvGrid10;
        t.d = &t.board->materiales();
        t.grid->setFocus();
        t.lines = QStringLiteral("select cantidad_dimension, largo, ancho, alto, cantidad_estimada, costo_unitario,"
                                 " costo_total_estimado from projecto_fase_material where codigo_localidad = '01'"
                                 " and codigo_projecto = 3 and codigo_fase = %1 and codigo_articulo = '%2'")
                      .arg(t.board->rows().at(4).fase);
        fx->messages->shown.clear();
        return t;
    }

    // Keys as they are typed: each goes where the focus is (the cell's
    // editor once the first key opened it).
    static void typeKeys(const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    static void enter()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // A new line typed with Enter only, as a technician does: the article,
    // Enter, the pieces, then Enter through every cell to "Danadas" and once
    // more there, which keeps the cursor and posts nothing.
    static void typeLineWithEnterOnly(const Tab &t, const QString &articulo, const QString &piezas)
    {
        QTest::keyClick(t.grid, Qt::Key_Insert);
        typeKeys(articulo);
        enter();
        typeKeys(piezas);
        const int last = t.grid->model()->columnCount() - 1;
        for (int i = 0; i < last && t.grid->currentIndex().column() != last; ++i)
            enter();
        QCOMPARE(t.grid->currentIndex().column(), last);
        enter();
        QCOMPARE(t.grid->currentIndex().column(), last);
    }

    // What the clerk does next: another page's tab clicked, or the window closed.
    static void leaveTheLine(const Tab &t, const QString &how)
    {
        Ui::TFpromultifuncion &u = t.board->ui();
        if (how == u"cierre") {
            MdiFrame::cierra();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            QTabBar *tabs = u.PageControl1->tabBar();
            QWidget *page = how == u"Resultado" ? u.tsDatos : u.tsCriterio;
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(u.PageControl1->indexOf(page)).center());
        }
        QCoreApplication::processEvents();
    }


private Q_SLOTS:
    void init()
    {
        fx = demoWorkday();
    }

    void cleanup()
    {
        fx.reset();
    }

    // Enter after each value: the article, then pieces, length and width,
    // each in its own cell (the description takes no typing).
    void typingThroughALineLosesNothing()
    {
        const Tab t = materialsTab();
        QTest::keyClick(t.grid, Qt::Key_Insert);
        QCOMPARE(t.grid->selectedField(), QStringLiteral("codigo_articulo"));
        typeKeys(QStringLiteral("CR-002"));
        enter();
        QCOMPARE(t.grid->selectedField(), QStringLiteral("cantidad_dimension"));
        typeKeys(QStringLiteral("3"));
        enter();
        typeKeys(QStringLiteral("2"));
        enter();
        typeKeys(QStringLiteral("1.5"));
        enter();
        QCOMPARE(t.grid->selectedField(), QStringLiteral("alto"));
        t.d->post();
        // CR-002 is cut by its factor: 2 x 1.5 x 3 sheets = 9, at the last cost of 3,850.
        QCOMPARE(fx->rows(t.lines.arg(QStringLiteral("CR-002"))), QStringList{"3|2|1.5|1|9|3850|34650"});
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void tabPassesOverTheDescriptionToo()
    {
        const Tab t = materialsTab();
        QTest::keyClick(t.grid, Qt::Key_Insert);
        typeKeys(QStringLiteral("AC-002"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(t.grid->selectedField(), QStringLiteral("cantidad_dimension"));
    }

    // The article left with Enter before the pieces are typed: the line is
    // written with the total of the pieces it is written with.
    void aLineIsWrittenWithItsTrueTotal_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("navigator's post") << "post";
        QTest::newRow("another line chosen") << "leave";
    }

    void aLineIsWrittenWithItsTrueTotal()
    {
        QFETCH(QString, how);
        const Tab t = materialsTab();
        QTest::keyClick(t.grid, Qt::Key_Insert);
        typeKeys(QStringLiteral("AC-002"));
        enter();
        typeKeys(QStringLiteral("4"));
        if (how == u"post") {
            t.grid->flushEditor();
            t.d->post();
        } else {
            t.grid->setCurrentIndex(t.grid->model()->index(0, 2));
        }
        QCOMPARE(fx->rows(t.lines.arg(QStringLiteral("AC-002"))), QStringList{"4|0|0|1|4|92|368"});
    }

    // Another workstation doubled a line's pieces and quantity (12 x 41 =
    // 492) while this one shows it as 6 x 41 = 246: changing only the unit
    // cost here is refused, as the total it works out (51 x 6) would be
    // written over a line it does not belong to. The clerk's cost stays.
    void aLineChangedElsewhereIsNotWrittenOver()
    {
        const Tab t = materialsTab();
        const QString fase = QString::number(t.board->rows().at(4).fase);
        fx->exec(QStringLiteral("insert into projecto_fase_material (codigo_compania, codigo_localidad,"
                                " codigo_projecto, codigo_fase, item, codigo_tipo_inventario, codigo_articulo,"
                                " cantidad_dimension, cantidad_estimada, costo_unitario, costo_total_estimado)"
                                " values ('01', '01', 3, %1, 99, '01', 'AC-002', 6, 6, 41, 246)")
                     .arg(fase));
        t.d->refresh();
        QVERIFY(t.d->locate({QStringLiteral("item")}, {99}));
        t.d->edit();
        t.d->setValue(QStringLiteral("costo_unitario"), 51.0);
        fx->exec(QStringLiteral("update projecto_fase_material set cantidad_dimension = 12, cantidad_estimada = 12,"
                                " costo_total_estimado = 492 where codigo_projecto = 3 and codigo_fase = %1"
                                " and item = 99")
                     .arg(fase));
        QVERIFY_THROWS_EXCEPTION(RowChanged, t.d->post());
        QCOMPARE(fx->rows(t.lines.arg(QStringLiteral("AC-002"))), QStringList{"12|null|null|null|12|41|492"});
        QVERIFY(t.d->isEditing());
        QCOMPARE(t.d->number(QStringLiteral("costo_unitario")), 51.0);
        t.d->cancel();
    }

    // The article typed, then the line only passed through, whatever key
    // or click ends the typing: the line is priced when the article goes
    // in, and written with its price, cost and quantity. Enter closes the
    // cell once (no editor closed twice).
    void aLineIsPricedHoweverItsCellsAreLeft_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("tab") << "tab";
        QTest::newRow("enter") << "enter";
        QTest::newRow("click on the units") << "click";
    }
    void aLineIsPricedHoweverItsCellsAreLeft()
    {
        QFETCH(QString, how);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("does not belong to this view")));
        const Tab t = materialsTab();
        QTest::keyClick(t.grid, Qt::Key_Insert);
        typeKeys(QStringLiteral("AL-001"));
        if (how == u"tab")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        else if (how == u"enter")
            enter();
        else
            QTest::mouseClick(t.grid->viewport(), Qt::LeftButton, {},
                              t.grid->visualRect(t.grid->currentIndex().siblingAtColumn(2)).center());
        QCoreApplication::processEvents();
        QCOMPARE(t.grid->selectedField(), QStringLiteral("cantidad_dimension"));
        QCOMPARE(t.d->number(QStringLiteral("precio_venta")), 1850.0);
        QVERIFY(t.d->number(QStringLiteral("costo_unitario")) > 0);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(t.grid, Qt::Key_Tab);
        t.d->post();
        const QString line = QStringLiteral("select precio_venta, cantidad_estimada, costo_total_estimado - costo_unitario"
                                            " from projecto_fase_material where codigo_localidad = '01'"
                                            " and codigo_projecto = 3 and codigo_fase = %1 and codigo_articulo = 'AL-001'"
                                            " order by item")
                                 .arg(t.board->rows().at(4).fase);
        QCOMPARE(fx->rows(line).last(), QStringLiteral("1850|1|0")); // the new line, after the phase's own

        QVERIFY(fx->messages->shown.isEmpty());
    }

    // AL-001 x 5 typed with Tab only, or with Enter only: the line shows its
    // quantity and total as the clerk moves on, and is stored the same,
    // column for column, with its unit, no dimensions, nothing wasted or
    // damaged, its total in both total columns and state "A".
    void aLineIsStoredWholeHoweverItsCellsAreLeft_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("tab") << int(Qt::Key_Tab);
        QTest::newRow("enter") << int(Qt::Key_Return);
    }
    void aLineIsStoredWholeHoweverItsCellsAreLeft()
    {
        QFETCH(int, key);
        const Tab t = materialsTab();
        const auto leave = [&] {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            QCoreApplication::processEvents();
        };
        QTest::keyClick(t.grid, Qt::Key_Insert);
        typeKeys(QStringLiteral("AL-001"));
        leave();
        QCOMPARE(t.grid->selectedField(), QStringLiteral("cantidad_dimension"));
        typeKeys(QStringLiteral("5"));
        leave();
        const QModelIndex row = t.grid->currentIndex();
        QCOMPARE(t.grid->selectedField(), QStringLiteral("largo"));
        QCOMPARE(row.siblingAtColumn(3).data().toString(), QStringLiteral("0"));
        QCOMPARE(row.siblingAtColumn(4).data().toString(), QStringLiteral("0"));
        QCOMPARE(row.siblingAtColumn(6).data().toString().remove(QRegularExpression(QStringLiteral("\\.0+$"))),
                 QStringLiteral("5"));
        leave();
        leave();
        QCOMPARE(t.grid->selectedField(), QStringLiteral("alto"));
        t.grid->setCurrentIndex(t.grid->model()->index(0, 2)); // on to another line
        QCoreApplication::processEvents();
        QCOMPARE(t.d->state(), Dataset::State::Browse);
        QCOMPARE(fx->rows(QStringLiteral("select codigo_unidad_medida, cantidad_dimension,"
                                         " largo, ancho, alto, factor_dimension, cantidad_estimada, costo_unitario,"
                                         " costo_estimado, costo_total_estimado, precio_venta, cantidad_desperdiciada,"
                                         " cantidad_danada, estado from projecto_fase_material"
                                         " where codigo_localidad = '01' and codigo_projecto = 3 and codigo_fase = %1"
                                         " and codigo_articulo = 'AL-001' order by item")
                              .arg(t.board->rows().at(4).fase))
                     .last(),
                 QStringLiteral("UND|5|0|0|1|0|5|1210|6050|6050|1850|0|0|A"));
        QVERIFY(fx->messages->shown.isEmpty());
    }

    // Another workstation deleted the line shown first: deleting it here is
    // told, the list is read again without it, and the other lines stay.
    void aLineDeletedElsewhereIsToldWhenDeleted()
    {
        const Tab t = materialsTab();
        const QString count = QStringLiteral("select count(*) from projecto_fase_material where codigo_localidad = '01'"
                                             " and codigo_projecto = 3 and codigo_fase = %1")
                                  .arg(t.board->rows().at(4).fase);
        const int lines = t.d->recordCount();
        QVERIFY(lines >= 2);
        t.d->first();
        fx->exec(QStringLiteral("delete from projecto_fase_material where codigo_localidad = '01'"
                                " and codigo_projecto = 3 and codigo_fase = %1 and item = %2")
                     .arg(t.board->rows().at(4).fase)
                     .arg(t.d->integer(QStringLiteral("item"))));
        try {
            t.d->remove();
            QFAIL("the delete was taken for done");
        } catch (const RowChanged &refusal) {
            QCOMPARE(refusal.message(),
                     QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        }
        QCOMPARE(t.d->recordCount(), lines - 1);
        QCOMPARE(fx->rows(count), QStringList{QString::number(lines - 1)});
    }

    // Tab on the last cell adds a line; passed through with Tab and left,
    // nothing was typed into it and it is dropped: no line without an article.
    void aNewLinePassedThroughIsNeverStored()
    {
        const Tab t = materialsTab();
        const QString count = QStringLiteral("select count(*) from projecto_fase_material");
        const QStringList before = fx->rows(count);
        const int lines = t.d->recordCount();
        QVERIFY(lines > 0);
        t.grid->setCurrentIndex(t.grid->model()->index(lines - 1, t.grid->model()->columnCount() - 1));
        QTest::keyClick(t.grid, Qt::Key_Tab);
        QCOMPARE(t.d->state(), Dataset::State::Insert);
        for (int i = 0; i < t.grid->model()->columnCount(); ++i)
            QTest::keyClick(t.grid, Qt::Key_Tab);
        QVERIFY(!t.d->isModified());
        t.grid->setCurrentIndex(t.grid->model()->index(0, 2));
        QCoreApplication::processEvents();
        QCOMPARE(t.d->state(), Dataset::State::Browse);
        QCOMPARE(t.d->recordCount(), lines);
        QCOMPARE(fx->rows(count), before);
        QVERIFY(fx->messages->shown.isEmpty());
    }

    // A line typed with Enter only is left by clicking another page's tab or
    // by closing the window: it is stored as typed, and nothing is asked.
    void aLineTypedWithEnterOnlyIsStoredWhenLeft_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Resultado") << "Resultado";
        QTest::newRow("Criterio de Busqueda") << "Criterio";
        QTest::newRow("window closed") << "cierre";
    }
    void aLineTypedWithEnterOnlyIsStoredWhenLeft()
    {
        QFETCH(QString, how);
        const Tab t = materialsTab();
        typeLineWithEnterOnly(t, QStringLiteral("AC-002"), QStringLiteral("4"));
        QCOMPARE(t.d->state(), Dataset::State::Insert);
        leaveTheLine(t, how);
        QCOMPARE(fx->rows(t.lines.arg(QStringLiteral("AC-002"))), QStringList{"4|0|0|1|4|92|368"});
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(t.board.isNull(), how == u"cierre");
    }

    // A text its cell refuses, still being typed when the clerk leaves the
    // line: told once, and the clerk stays on the materials page in that
    // cell with the text, the window open and nothing stored. Put right,
    // the line is stored when left the same way.
    void aRefusedTextKeepsTheClerkOnTheLine_data() { aLineTypedWithEnterOnlyIsStoredWhenLeft_data(); }
    void aRefusedTextKeepsTheClerkOnTheLine()
    {
        QFETCH(QString, how);
        const Tab t = materialsTab();
        Ui::TFpromultifuncion &u = t.board->ui();
        const QString count = QStringLiteral("select count(*) from projecto_fase_material");
        const QStringList before = fx->rows(count);
        QTest::keyClick(t.grid, Qt::Key_Insert);
        typeKeys(QStringLiteral("AC-002"));
        enter();
        typeKeys(QStringLiteral("4x"));
        auto *typing = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(typing);
        Messages::install(std::make_unique<BoxMessages>());
        KeyAnswers boxes;
        leaveTheLine(t, how);
        QTRY_COMPARE(boxes.texts.size(), 1);
        QTest::qWait(50); // no second box follows
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(boxes.texts.first().contains(QStringLiteral("\"Unidades\"")));
        QVERIFY(t.board->isVisible());
        QCOMPARE(u.PageControl1->currentWidget(), u.tsMateriales);
        // The window's focus, where the keys go once the box has gone.
        typing = qobject_cast<QLineEdit *>(t.board->focusWidget());
        QVERIFY(typing && t.grid->isAncestorOf(typing));
        QCOMPARE(typing->text(), QStringLiteral("4x"));
        QCOMPARE(t.grid->selectedField(), QStringLiteral("cantidad_dimension"));
        QCOMPARE(fx->rows(count), before);

        QTest::keyClick(typing, '4'); // over the refused text
        leaveTheLine(t, how);
        QCOMPARE(fx->rows(t.lines.arg(QStringLiteral("AC-002"))), QStringList{"4|0|0|1|4|92|368"});
        QCOMPARE(boxes.texts.size(), 1);
    }

    // AC-002 x 4 typed with Enter only on the billable installation, then
    // "Resultado" and the phase started with a double click, answered Yes:
    // its pre-invoice bills the line, 600.00, with the phase's other lines.
    void theStartBillsTheLineJustTyped()
    {
        const Tab t = materialsTab();
        Ui::TFpromultifuncion &u = t.board->ui();
        typeLineWithEnterOnly(t, QStringLiteral("AC-002"), QStringLiteral("4"));
        leaveTheLine(t, QStringLiteral("Resultado"));
        QCOMPARE(u.PageControl1->currentWidget(), u.tsDatos);
        Messages::install(std::make_unique<BoxMessages>());
        KeyAnswers boxes({QMessageBox::Yes});
        const QPoint instalacion = u.Grid->visualRect(u.Grid->model()->index(4, 0)).center();
        QTest::mouseClick(u.Grid->viewport(), Qt::LeftButton, {}, instalacion);
        QTest::mouseDClick(u.Grid->viewport(), Qt::LeftButton, {}, instalacion);
        QTRY_COMPARE(boxes.texts, QStringList{"Desea iniciar esta fase ?"});
        QTRY_COMPARE(fx->rows(QStringLiteral("select count(*) from prefacturas where prf_orden = '3'")),
                     QStringList{"1"});
        const QString fase = QString::number(t.board->rows().at(4).fase);
        QCOMPARE(fx->rows(QStringLiteral("select dpf_bruto from prefacturas_detalle where art_codigo = 'AC-002'")),
                 QStringList{"600"});
        // Every line of the phase, and only those, billed in article order.
        QCOMPARE(fx->rows(QStringLiteral("select art_codigo, dpf_cantidad, dpf_precio from prefacturas_detalle"
                                         " order by dpf_item")),
                 fx->rows(QStringLiteral("select codigo_articulo, cantidad_estimada, precio_venta"
                                         " from projecto_fase_material where codigo_localidad = '01'"
                                         " and codigo_projecto = 3 and codigo_fase = %1 order by codigo_articulo, item")
                              .arg(fase)));
        QCOMPARE(fx->rows(QStringLiteral("select prf_neto from prefacturas")),
                 fx->rows(QStringLiteral("select sum(cantidad_estimada * precio_venta) from projecto_fase_material"
                                         " where codigo_localidad = '01' and codigo_projecto = 3 and codigo_fase = %1")
                              .arg(fase)));
    }

    // At the board's size every column shows its heading and its values
    // whole, with no scrolling sideways.
    void everyColumnShowsItsHeadingAndValues()
    {
        const Tab t = materialsTab();
        QTest::keyClick(t.grid, Qt::Key_Insert);
        typeKeys(QStringLiteral("CR-002"));
        enter();
        typeKeys(QStringLiteral("12.25"));
        enter();
        typeKeys(QStringLiteral("1234.5"));
        enter();
        t.d->post();
        QCoreApplication::processEvents();
        const DataGrid *grid = t.grid;
        const QFontMetrics header = grid->horizontalHeader()->fontMetrics();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString heading = grid->model()->headerData(c, Qt::Horizontal).toString();
            QVERIFY2(header.horizontalAdvance(heading) + 8 <= grid->columnWidth(c), qPrintable(heading));
            for (int r = 0; r < grid->model()->rowCount(); ++r) {
                const QString value = grid->cellText(grid->model()->index(r, c));
                QVERIFY2(grid->fontMetrics().horizontalAdvance(value) + 8 <= grid->columnWidth(c),
                         qPrintable(heading + QStringLiteral(": ") + value));
            }
        }
        QCOMPARE(grid->horizontalScrollBar()->maximum(), 0);
        QCOMPARE(grid->cellText(grid->model()->index(grid->model()->rowCount() - 1, 2)), QStringLiteral("12.25"));
    }
};

QTEST_MAIN(TestMaterialsTab)
#include "tst_materials_tab.moc"
