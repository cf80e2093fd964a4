#include "queries/consultacrm.h"
#include "ui_consultacrm.h"

#include "datafixture.h"
#include "workstations.h"
#include "date_entry.h"
#include "data/hours_text.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/focustracker.h"
#include "platform/widgets/leavenotice.h"

#include <QCalendarWidget>

#include <QtTest>

#include <memory>

// The CRM query on the demo company: note 1/1 of client 1 and project 1
// (04/03/2025), note 2/1 of client 2 without project (10/04/2025); company
// 02's note never shows.
class TestCrm : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    static QStringList keys(Dataset &d)
    {
        QStringList out;
        for (int i = 0; i < d.recordCount(); ++i)
            out << d.valueAt(i, QStringLiteral("codigo_tipo_crm")).toString() + u'/'
                       + d.valueAt(i, QStringLiteral("numero")).toString();
        return out;
    }

    // Every note of the company, whatever client and project the lists show.
    static void listEveryNote(TFConsultaCRM &w)
    {
        w.FormActivate();
        for (QComboBox *list : {w.ui().cbCliente, w.ui().cbProyecto})
            list->setCurrentIndex(-1);
        w.btnBuscarClick();
    }

    static void choose(QComboBox *names, QComboBox *codes, const QString &code)
    {
        names->setCurrentIndex(codes->findText(code));
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        session().UsrCodigo = QStringLiteral("ADMIN");
    }

    void cleanup() { fx.reset(); }

    void search_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("proyecto");
        QTest::addColumn<QString>("desde");
        QTest::addColumn<QString>("hasta");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("everything") << "" << "" << "" << "" << QStringList{"1/1", "2/1"};
        QTest::newRow("client") << "2" << "" << "" << "" << QStringList{"2/1"};
        QTest::newRow("project") << "" << "1" << "" << "" << QStringList{"1/1"};
        QTest::newRow("from") << "" << "" << "10/04/2025" << "" << QStringList{"2/1"};
        QTest::newRow("to") << "" << "" << "" << "09/04/2025" << QStringList{"1/1"};
        QTest::newRow("both dates, inclusive") << "" << "" << "04/03/2025" << "10/04/2025" << QStringList{"1/1", "2/1"};
    }

    void search()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, proyecto);
        QFETCH(QString, desde);
        QFETCH(QString, hasta);
        QFETCH(QStringList, expected);
        TFConsultaCRM w;
        w.FormActivate();
        Ui::TFConsultaCRM &u = w.ui();
        choose(u.cbCliente, u.cbcodigo_cliente, cliente);
        choose(u.cbProyecto, u.cbcodigo_proyecto, proyecto);
        u.editfechainicio->setText(desde);
        u.editfechafin->setText(hasta);
        w.btnBuscarClick();
        QCOMPARE(keys(w.qryCRM()), expected);
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void handedOverClientIsTheOnlyOneListedAndSearchedAtOnce()
    {
        session().ClienteTraspaso = QStringLiteral("1");
        TFConsultaCRM w;
        w.FormActivate();
        QCOMPARE(w.ui().cbCliente->count(), 1);
        QCOMPARE(keys(w.qryCRM()), QStringList{"1/1"});
        QVERIFY(session().ClienteTraspaso.isEmpty());
        QCOMPARE(w.qryCRM().text(QStringLiteral("descripcion_tipo_crm")), QStringLiteral("Llamada"));
        w.FormActivate(); // coming back keeps the one client
        QCOMPARE(w.ui().cbCliente->count(), 1);
        w.btnBuscarClick();
        QCOMPARE(keys(w.qryCRM()), QStringList{"1/1"});
    }

    // Coming back to the window from another one reads the lists again and
    // keeps what the clerk chose: a client and project, or none.
    void comingBackKeepsTheClerksChoice_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("proyecto");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("client") << "2" << "" << QStringList{"2/1"};
        QTest::newRow("project") << "" << "1" << QStringList{"1/1"};
        QTest::newRow("none") << "" << "" << QStringList{"1/1", "2/1"};
    }
    void comingBackKeepsTheClerksChoice()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, proyecto);
        QFETCH(QStringList, expected);
        TFConsultaCRM w;
        w.FormActivate();
        Ui::TFConsultaCRM &u = w.ui();
        choose(u.cbCliente, u.cbcodigo_cliente, cliente);
        // The last project of that code: codes repeat across locations.
        for (int i = 0; i < u.cbcodigo_proyecto->count(); ++i)
            if (u.cbcodigo_proyecto->itemText(i) == proyecto)
                u.cbProyecto->setCurrentIndex(i);
        if (proyecto.isEmpty())
            u.cbProyecto->setCurrentIndex(-1);
        const QString proyectoMostrado = u.cbProyecto->currentText();
        w.FormActivate();
        QCOMPARE(u.cbProyecto->currentText(), proyectoMostrado);
        QCOMPARE(u.cbcodigo_cliente->currentIndex() >= 0 ? u.cbcodigo_cliente->currentText() : QString(), cliente);
        QCOMPARE(u.cbcodigo_proyecto->currentIndex() >= 0 ? u.cbcodigo_proyecto->currentText() : QString(), proyecto);
        w.btnBuscarClick();
        QCOMPARE(keys(w.qryCRM()), expected);

        // A client handed over afterwards is the one shown and searched.
        session().ClienteTraspaso = QStringLiteral("1");
        w.FormActivate();
        QCOMPARE(u.cbcodigo_cliente->currentText(), QStringLiteral("1"));
        QCOMPARE(keys(w.qryCRM()), QStringList{"1/1"});
    }

    void editAndInsertAreSavedAnUntouchedRowIsNot()
    {
        TFConsultaCRM w;
        listEveryNote(w);
        Dataset &d = w.qryCRM();
        d.first();
        d.edit();
        d.setValue(QStringLiteral("descripcion"), QStringLiteral("Llamar otra vez el lunes"));
        d.post();
        QCOMPARE(w.ui().DBEditDescripcion->text(), QStringLiteral("Llamar otra vez el lunes"));
        QCOMPARE(fx->scalar(QStringLiteral("select descripcion from crm where codigo_compania = '01'"
                                           " and codigo_tipo_crm = 1 and numero = 1")).toString(),
                 QStringLiteral("Llamar otra vez el lunes"));

        // A new note of type 2 takes the company and the next number of its type.
        d.insert();
        d.setValue(QStringLiteral("codigo_tipo_crm"), 2);
        d.setValue(QStringLiteral("codigo_status_crm"), 1);
        d.setValue(QStringLiteral("codigo_cliente"), QStringLiteral("4"));
        d.setValue(QStringLiteral("descripcion"), QStringLiteral("Cotizar mantenimiento anual"));
        d.post();
        QCOMPARE(fx->rows(QStringLiteral("select codigo_compania, numero, codigo_cliente from crm"
                                         " where codigo_tipo_crm = 2 and descripcion = 'Cotizar mantenimiento anual'")),
                 QStringList{"1|2|4"}); // the company "01" reads 1

        // A row added in the grid and left untouched is dropped.
        const int before = fx->scalar(QStringLiteral("select count(*) from crm")).toInt();
        w.ui().DBAdvGrid1->setFocus();
        QTest::keyClick(w.ui().DBAdvGrid1, Qt::Key_Insert);
        QVERIFY(d.state() == Dataset::State::Insert);
        w.ui().DBAdvGrid1->leaveRow();
        QVERIFY(d.state() != Dataset::State::Insert);
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from crm")).toInt(), before);
    }

    // Another workstation writes note 2/2 after this one's post gave its new
    // note of type 2 that number: committed before this one writes it (the
    // number is taken again as stored), or held open while this one writes
    // (the key refuses the number both took). Either way the new note is
    // stored under the next number.
    void aNoteNumberTakenMeanwhileGoesToTheNext_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("written before this one writes") << false;
        QTest::newRow("held open while this one writes") << true;
    }

    void aNoteNumberTakenMeanwhileGoesToTheNext()
    {
        QFETCH(bool, held);
        if (held && !TestDatabase::postgres())
            QSKIP("SQLite lets one workstation write at a time");
        TFConsultaCRM w;
        listEveryNote(w);
        Dataset &d = w.qryCRM();
        d.insert();
        d.setValue(QStringLiteral("codigo_tipo_crm"), 2);
        d.setValue(QStringLiteral("codigo_status_crm"), 1);
        d.setValue(QStringLiteral("descripcion"), QStringLiteral("Nota de esta estación"));
        const QString other =
            QStringLiteral("insert into crm (codigo_compania, codigo_tipo_crm, numero, codigo_status_crm, descripcion)"
                           " values ('01', 2, 2, 1, 'Nota de la otra estación')"); // while this one reads 1 as the highest
        QString refused;
        if (held) {
            refused = whileAnotherWorkstationWrites(fx->db, other, [&] { d.post(); });
        } else {
            QVariant given; // the number the post gave, when the other workstation wrote
            d.onBeforePost([&](Dataset &note) {
                if (!given.isValid()) {
                    given = note.value(QStringLiteral("numero"));
                    fx->exec(other); // the fixture's own connection: another workstation
                }
            });
            try {
                d.post();
            } catch (const std::exception &failure) {
                refused = QString::fromUtf8(failure.what());
            }
            QCOMPARE(given.toInt(), 2);
        }
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QCOMPARE(fx->rows(QStringLiteral("select numero, descripcion from crm where codigo_compania = '01'"
                                         " and codigo_tipo_crm = 2 order by numero")),
                 (QStringList{QStringLiteral("1|Visita para levantamiento en oficinas"),
                              QStringLiteral("2|Nota de la otra estación"), QStringLiteral("3|Nota de esta estación")}));
        QCOMPARE(d.integer(QStringLiteral("numero")), 3);
    }

    // Insert in the grid, then a click on "Descripción": the new note stays
    // the current row and takes what is typed; note 1/1 keeps its text.
    void aNewNoteTypedInTheDetailBoxes()
    {
        TFConsultaCRM w;
        listEveryNote(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Dataset &d = w.qryCRM();
        const QString note11 = QStringLiteral("select descripcion from crm where codigo_compania = '01'"
                                              " and codigo_tipo_crm = 1 and numero = 1");
        const QString before = fx->scalar(note11).toString();
        DataGrid *grid = w.ui().DBAdvGrid1;
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_Insert);
        w.ui().DBEditDescripcion->setFocus(Qt::MouseFocusReason);
        QCOMPARE(d.state(), Dataset::State::Insert);
        QTest::keyClicks(w.ui().DBEditDescripcion, QStringLiteral("Nota nueva"));
        QCOMPARE(d.state(), Dataset::State::Insert);
        d.setValue(QStringLiteral("codigo_tipo_crm"), 1);
        d.setValue(QStringLiteral("codigo_status_crm"), 1);
        d.post();
        QCOMPARE(fx->scalar(note11).toString(), before);
        QCOMPARE(fx->rows(QStringLiteral("select codigo_tipo_crm, numero from crm where descripcion = 'Nota nueva'")),
                 QStringList{"1|2"});
    }

    // Every note stored is listed: one without a status, and one whose type
    // or status no row describes, show blank descriptions.
    void everyStoredNoteIsListed()
    {
        fx->exec(QStringLiteral("insert into crm (codigo_compania, codigo_tipo_crm, numero, codigo_status_crm,"
                                " descripcion) values ('01', 3, 1, null, 'Sin status'),"
                                " ('01', 9, 1, 1, 'Tipo sin fila'), ('01', 1, 2, 7, 'Status sin fila')"));
        TFConsultaCRM w;
        listEveryNote(w);
        Dataset &d = w.qryCRM();
        QStringList listed = keys(d);
        listed.sort();
        QCOMPARE(listed, (QStringList{"1/1", "1/2", "2/1", "3/1", "9/1"}));
        const auto descriptions = [&d](int tipo, int numero) -> QString {
            if (!d.locate({QStringLiteral("codigo_tipo_crm"), QStringLiteral("numero")}, {tipo, numero}))
                return QStringLiteral("(no listada)");
            return d.text(QStringLiteral("descripcion_tipo_crm")) + u'|' + d.text(QStringLiteral("descripcion_status_crm"));
        };
        QCOMPARE(descriptions(3, 1), QStringLiteral("Correo Electrónico|"));
        QCOMPARE(descriptions(9, 1), QStringLiteral("|Pendiente"));
        QCOMPARE(descriptions(1, 2), QStringLiteral("Llamada|"));
        QVERIFY(fx->messages->shown.isEmpty());
    }

    // A type typed in a new row and Tab past its last cell with no status:
    // the note is refused once, naming the box, and keeps its row, what was
    // typed and the focus on its status cell; given a status, it is stored
    // and the search lists it.
    void aNoteWithoutStatusIsRefused()
    {
        TFConsultaCRM w;
        listEveryNote(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Dataset &d = w.qryCRM();
        DataGrid *grid = w.ui().DBAdvGrid1;
        const int status = grid->datasetModel()->columnOf(QStringLiteral("codigo_status_crm"));
        const QString count = QStringLiteral("select count(*) from crm");
        const QStringList before = fx->rows(count);
        const auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
        grid->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(d.state(), Dataset::State::Insert);
        QTest::keyClicks(grid, QStringLiteral("2"));
        for (int cell = 0; cell < 4; ++cell)
            key(Qt::Key_Tab);
        QCOMPARE(grid->currentIndex().column(), status);
        key(Qt::Key_Tab); // past the last cell
        QCOMPARE(fx->messages->texts(), QStringList{"Debe especificar el Status CRM."});
        QCOMPARE(fx->rows(count), before);
        QCOMPARE(d.state(), Dataset::State::Insert);
        QCOMPARE(d.integer(QStringLiteral("codigo_tipo_crm")), 2);
        QVERIFY(FocusTracker::inside(QApplication::focusWidget(), grid));
        QCOMPARE(grid->currentIndex().column(), status);

        fx->messages->shown.clear();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        key(Qt::Key_Tab); // the typing ends in the cell...
        key(Qt::Key_Tab); // ...and the row is left past its last cell
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(fx->rows(QStringLiteral("select numero, codigo_status_crm from crm where codigo_compania = '01'"
                                         " and codigo_tipo_crm = 2 order by numero")),
                 (QStringList{"1|1", "2|1"}));
        w.btnBuscarClick();
        QVERIFY(keys(d).contains(QStringLiteral("2/2")));
    }

    // A picker fills its box with a date the clerk picks or changes to;
    // passing through it leaves the box as it is, typed date or blank.
    void pickerFillsItsBox_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("today picked") << "picked" << "" << "20/06/2025";
        QTest::newRow("another date") << "changed" << "" << "01/07/2025";
        QTest::newRow("passed through, blank") << "left" << "" << "";
        QTest::newRow("passed through, a date typed") << "left" << "01/01/2025" << "01/01/2025";
    }

    void pickerFillsItsBox()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const FixedClock day(QDateTime(QDate(2025, 6, 20), QTime(9, 0))); // the pickers open on it
        TFConsultaCRM w;
        Ui::TFConsultaCRM &u = w.ui();
        const std::pair<QDateEdit *, QLineEdit *> pickers[] = {{u.dtpfecha_inicio, u.editfechainicio},
                                                                {u.dtpfechafin, u.editfechafin}};
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (const auto &[picker, box] : pickers) {
            QVERIFY(box->text().isEmpty());
            if (!typed.isEmpty()) {
                box->setFocus(Qt::MouseFocusReason);
                QTest::keyClicks(box, typed);
                QTest::keyClick(box, Qt::Key_Tab);
                QCOMPARE(QApplication::focusWidget(), picker);
            }
            if (how == u"picked") {
                Q_EMIT picker->calendarWidget()->clicked(picker->date());
            } else if (how == u"left") {
                picker->setFocus(Qt::TabFocusReason);
                u.btnBuscar->setFocus(Qt::MouseFocusReason);
            } else {
                picker->setDate(QDate(2025, 7, 1));
            }
            QCOMPARE(box->text(), shown);
        }
        QVERIFY(fx->messages->shown.isEmpty());
    }

    // A date cell of the grid is one piece of text, entered by Tab, Shift+Tab
    // or a click: what is typed replaces it, in any form a date box reads,
    // and a date that does not exist is refused and opens again as typed.
    void gridDateCellIsOneText_data()
    {
        DateEntry::addColumns();
        DateEntry::addRows();
    }

    void gridDateCellIsOneText()
    {
        QFETCH(QString, entry);
        QFETCH(QDate, shown);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        const QString field = QStringLiteral("fecha_fin_estimada");
        fx->exec("update crm set fecha_fin_estimada = ? where codigo_compania = '01' and codigo_tipo_crm = 1"
                 " and numero = 1",
                 {shown.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(shown)});
        TFConsultaCRM w;
        listEveryNote(w);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        Dataset &d = w.qryCRM();
        QVERIFY(d.locate({QStringLiteral("codigo_tipo_crm"), QStringLiteral("numero")}, {1, 1}));
        DataGrid *grid = w.ui().DBAdvGrid1;
        const int row = d.currentIndex();
        const int column = grid->datasetModel()->columnOf(field);
        const QModelIndex cell = grid->model()->index(row, column);
        grid->setFocus(Qt::OtherFocusReason);
        if (entry == u"click") {
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        } else {
            grid->setCurrentIndex(grid->model()->index(row, entry == u"tab" ? column - 1 : column + 1));
            QTest::keyClick(grid, Qt::Key_Tab, entry == u"tab" ? Qt::NoModifier : Qt::ShiftModifier);
        }
        QCOMPARE(grid->currentIndex(), cell);
        DateEntry::typeAndLeave(typed);
        QCOMPARE(fx->messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        QCOMPARE(d.isNull(field), date.isNull());
        if (!date.isNull())
            QCOMPARE(d.date(field), date);
        if (message.isEmpty()) {
            QVERIFY(grid->currentIndex() != cell); // one Tab left it
            QCOMPARE(grid->cellText(cell), dateText(date));
        } else {
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            QCOMPARE(editor->text(), typed); // kept for correction
            QCOMPARE(grid->currentIndex(), cell);
        }
        d.cancel();
    }

    // The descriptions beside the codes follow the codes a note is saved with.
    void savedNoteShowsItsDescriptions()
    {
        TFConsultaCRM w;
        listEveryNote(w);
        Dataset &d = w.qryCRM();
        d.insert();
        d.setValue(QStringLiteral("codigo_tipo_crm"), 2);
        d.setValue(QStringLiteral("codigo_status_crm"), 3);
        d.setValue(QStringLiteral("descripcion"), QStringLiteral("Visitar la obra"));
        d.post();
        DataGrid *grid = w.ui().DBAdvGrid1;
        const int row = d.currentIndex();
        QCOMPARE(grid->cellText(grid->model()->index(row, 1)), QStringLiteral("Visita"));
        QCOMPARE(grid->cellText(grid->model()->index(row, 6)), QStringLiteral("Cancelado"));

        d.edit();
        d.setValue(QStringLiteral("codigo_status_crm"), 2);
        d.post();
        QCOMPARE(d.text(QStringLiteral("descripcion_status_crm")), QStringLiteral("Realizado"));
        QCOMPARE(fx->scalar(QStringLiteral("select codigo_status_crm from crm where descripcion = 'Visitar la obra'")).toInt(), 2);
    }

    void deleteRemovesOnlyTheNote()
    {
        TFConsultaCRM w;
        listEveryNote(w);
        QVERIFY(w.qryCRM().locate({QStringLiteral("codigo_tipo_crm")}, {2}));
        w.qryCRM().remove();
        QCOMPARE(fx->rows(QStringLiteral("select codigo_compania, codigo_tipo_crm, numero from crm order by 1, 2")),
                 (QStringList{"1|1|1", "2|1|1"}));
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from tipo_crm where codigo_compania = '01'")).toInt(), 3);
    }
};

QTEST_MAIN(TestCrm)
#include "tst_crm.moc"
