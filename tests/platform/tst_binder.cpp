/*
 * Qt Test cases for Binder, which ties widgets to fields of a Dataset over the suite's database,
 * checked in both directions. The row's values must appear in the controls, and keys, pasted text,
 * toggles and combo choices must be written back into the row, starting an edit or an insert. Each
 * case opens its own dataset, binds controls, acts through QTest or direct setters, then compares
 * control text, dataset state, reported messages and, after a post, what the fixture reads back
 * from the table. Cases that post leave their values in the shared tables. The others cancel or
 * never post.
 */
#include "platform/db/errors.h"
#include "modalanswer.h"
#include "platform/widgets/binder.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/datagrid.h"
#include "widgetsuite.h"
#include "date_entry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QtTest>

// The binder: controls show the current row and write what is typed into it,
// dates as day/month/year and numbers checked against their column.
class TestBinder : public WidgetSuite
{
    Q_OBJECT

private Q_SLOTS:
    // The database is opened once for the whole class and closed after the last case.
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    // The message sink is reinstalled before every case, so each comparison of messages->texts()
    // sees only that case's messages.
    void init() { installMessages(); }

    // Several controls bound to the same fields follow the row. Moving, typing and toggling update
    // every sibling, and cancel restores the stored values.
    void boundControlsShowTheCurrentRow()
    {
        auto ds = statuses();
        QLineEdit edit;
        QPlainTextEdit memo;
        QCheckBox check;
        QComboBox values;
        Binder binder(ds.get());
        binder.bind(&edit, QStringLiteral("descripcion"));
        binder.bind(&memo, QStringLiteral("descripcion"));
        // The check box stores "A" when checked and "I" when unchecked.
        binder.bind(&check, QStringLiteral("estado"), QStringLiteral("A"), QStringLiteral("I"));
        // Shown texts and stored values pair by position: "Activo" is shown for "A" and "Inactivo"
        // for "I".
        binder.bind(&values, QStringLiteral("estado"), {QStringLiteral("Activo"), QStringLiteral("Inactivo")},
                    {QStringLiteral("A"), QStringLiteral("I")});
        // The first row holds "Nuevo" and estado "A", so the check box starts checked.
        QCOMPARE(edit.text(), QStringLiteral("Nuevo"));
        // bind records the field on the control, and Controls::dataField reads it back.
        QCOMPARE(Controls::dataField(&edit), QStringLiteral("descripcion"));
        QVERIFY(check.isChecked());
        QCOMPARE(values.currentText(), QStringLiteral("Activo"));

        // Moving the dataset refreshes every bound control without any call on the binder.
        ds->next();
        QCOMPARE(edit.text(), QStringLiteral("Autorizado"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Autorizado"));

        // One key appended to "Autorizado" starts the edit and goes straight into the field, and
        // the memo bound to the same field echoes it.
        QTest::keyClicks(&edit, QStringLiteral("s"));
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("Autorizados"));
        QCOMPARE(memo.toPlainText(), QStringLiteral("Autorizados"));
        // Unchecking writes "I", and the combo bound to estado follows with its matching text.
        check.setChecked(false);
        QCOMPARE(ds->text(QStringLiteral("estado")), QStringLiteral("I"));
        QCOMPARE(values.currentText(), QStringLiteral("Inactivo"));
        // cancel drops the edit, and both the edit and the check box revert to the stored row.
        ds->cancel();
        QCOMPARE(edit.text(), QStringLiteral("Autorizado"));
        QVERIFY(check.isChecked());
    }

    void typingIntoAnEmptyDatasetStartsAnInsertAndKeepsTheText()
    {
        // The query filters on company 'XX', and the first key is expected to start an insert, not
        // an edit.
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_status_servicio, descripcion, estado"
                               " from status_servicio where codigo_compania = 'XX'"));
        // The new row gets estado "A" by default, which the combo must show as soon as the insert
        // starts.
        ds->onNewRecord([](Dataset &d) { d.setValue(QStringLiteral("estado"), QStringLiteral("A")); });
        ds->open();
        QLineEdit edit;
        QComboBox estado;
        Binder binder(ds.get());
        binder.bind(&edit, QStringLiteral("descripcion"));
        // With a single list, the combo's shown texts are the stored values themselves, so the
        // defaulted row shows "A".
        binder.bind(&estado, QStringLiteral("estado"), {QStringLiteral("A"), QStringLiteral("I")});
        // Both keys reach the field: the insert started by "A" neither resets the box nor drops
        // that first key.
        QTest::keyClicks(&edit, QStringLiteral("Ab"));
        QCOMPARE(ds->state(), Dataset::State::Insert);
        QCOMPARE(edit.text(), QStringLiteral("Ab"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("Ab"));
        QCOMPARE(estado.currentText(), QStringLiteral("A"));
    }

    void refusedEditShowsTheErrorAndTheFieldAgain()
    {
        auto ds = statuses();
        // A before-edit hook that throws UserError refuses the first key. Its message goes to the
        // sink, the box reverts to "Nuevo" and the dataset stays in Browse.
        ds->onBeforeEdit([](Dataset &) { throw UserError(QStringLiteral("No se puede modificar.")); });
        QLineEdit edit;
        Binder binder(ds.get());
        binder.bind(&edit, QStringLiteral("descripcion"));
        QTest::keyClicks(&edit, QStringLiteral("x"));
        QCOMPARE(messages->texts(), QStringList{QStringLiteral("No se puede modificar.")});
        QCOMPARE(edit.text(), QStringLiteral("Nuevo"));
        QCOMPARE(ds->state(), Dataset::State::Browse);
    }

    void lookupComboStoresTheKeyAndFollowsItsList()
    {
        // The list dataset supplies the combo's items, with descripcion shown and
        // codigo_status_servicio stored into the bound row.
        auto list = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_status_servicio, descripcion from status_servicio"
                               " where codigo_compania = :cia order by codigo_status_servicio"));
        list->setParam(QStringLiteral("cia"), QStringLiteral("01"));
        list->open();
        auto ds = statuses();
        ds->moveTo(2);
        QComboBox combo;
        Binder binder(ds.get());
        binder.bindLookup(&combo, QStringLiteral("codigo_status_servicio"), list.get(),
                          QStringLiteral("codigo_status_servicio"), QStringLiteral("descripcion"));
        // Five items, one per row the list returned for company 01.
        QCOMPARE(combo.count(), 5);
        // The combo opens on the description matching the current row's key.
        QCOMPARE(combo.currentText(), storedDescription(2));

        // activated is emitted directly, as a user's choice would be, with the index of "Anulado".
        // Its key, 4, goes into the bound row.
        Q_EMIT combo.activated(combo.findText(QStringLiteral("Anulado")));
        QCOMPARE(ds->integer(QStringLiteral("codigo_status_servicio")), 4);
        ds->cancel();

        // Reopening the list on company XX leaves the combo empty and with no current item, with
        // no call on the binder.
        list->close();
        list->setParam(QStringLiteral("cia"), QStringLiteral("XX"));
        list->open();
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.currentIndex(), -1);
    }

    void boundEditChecksWhatIsTyped()
    {
        auto ds = resources();
        QWidget window;
        auto *label = new QLabel(QStringLiteral("&Labor Directa:"), &window);
        auto *cost = new QLineEdit(&window);
        // The buddy label supplies the name that a refusal message gives this box.
        label->setBuddy(cost);
        auto *other = new QLineEdit(&window);
        Binder binder(ds.get());
        binder.bind(cost, QStringLiteral("costo_labor_directa"));
        binder.bind(other, QStringLiteral("descripcion"));
        window.show();
        // Focus changes below only take effect in a shown, active window.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The row at position 3 is the one read back below as resource 4, with a stored cost of
        // 300.
        ds->moveTo(3);
        // A numeric column shows two decimals and is right-aligned.
        QCOMPARE(cost->text(), QStringLiteral("300.00"));
        QVERIFY(cost->alignment() & Qt::AlignRight);

        cost->setFocus();
        cost->selectAll();
        // The typed text replaces the selection, and its value reaches the field while typing,
        // before the box is left.
        QTest::keyClicks(cost, QStringLiteral("375.5"));
        QVERIFY(sameValue(ds->value(QStringLiteral("costo_labor_directa")), 375.5));
        // Leaving the box reformats the value, so 375.5 shows as "375.50".
        other->setFocus();
        QCOMPARE(cost->text(), QStringLiteral("375.50"));
        ds->post();
        QVERIFY(sameValue(storedResource(4, QStringLiteral("costo_labor_directa")), 375.5));
        QCOMPARE(cost->text(), QStringLiteral("375.50"));

        cost->setFocus();
        cost->selectAll();
        // "350,75" uses a comma for the decimals, which the column refuses. The edit still starts,
        // but post throws UserError.
        QTest::keyClicks(cost, QStringLiteral("350,75"));
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QVERIFY_THROWS_EXCEPTION(UserError, ds->post());
        // Leaving the box after the refusal reports one message naming the label. The box goes
        // back to "375.50" and the field keeps 375.5, so the next post succeeds.
        other->setFocus();
        QCOMPARE(messages->texts().size(), 1);
        QVERIFY(messages->texts().first().startsWith(QStringLiteral("El campo \"Labor Directa\"")));
        QCOMPARE(cost->text(), QStringLiteral("375.50")); // back to what it held before
        QVERIFY(sameValue(ds->value(QStringLiteral("costo_labor_directa")), 375.5));
        ds->post();
        QVERIFY(sameValue(storedResource(4, QStringLiteral("costo_labor_directa")), 375.5));
    }

    // The first key typed into a stored row starts the edit; the box keeps
    // what is typed even while it is no value of its column yet.
    void typingIntoAStoredRowKeepsTheText_data()
    {
        // Each row gives the table, its key columns for posting, the bound field, the text typed
        // and the value the field must then hold.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("stored");
        const QStringList project{"codigo_compania", "codigo_localidad", "codigo_proyecto"};
        const QStringList resource{"codigo_compania", "codigo_recurso"};
        // A date typed as day/month/year must be stored as that QDate.
        QTest::newRow("a date") << "projecto" << project << "fecha_inicio" << "15/12/2026"
                                << QVariant(QDate(2026, 12, 15));
        QTest::newRow("a negative number") << "recurso" << resource << "costo_labor_directa" << "-12.5"
                                           << QVariant(-12.5);
        QTest::newRow("a text") << "recurso" << resource << "descripcion" << "Nuevo texto"
                                << QVariant(QStringLiteral("Nuevo texto"));
    }

    void typingIntoAStoredRowKeepsTheText()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, keys);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        // Every project's start date is reset first, so every row starts from the same stored
        // date.
        fixture->exec(QStringLiteral("update projecto set fecha_inicio = ?"), {QDate(2025, 4, 2)});
        auto ds = std::make_unique<Dataset>(db, QStringLiteral("select * from %1 where codigo_compania = '01'").arg(table));
        // The table and key columns given here are the ones the edit is posted through.
        ds->setUpdateTable(table, keys);
        ds->open();
        QWidget window;
        auto *edit = new QLineEdit(&window);
        Binder binder(ds.get());
        binder.bind(edit, field);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(edit->text(), typed);
        // The field holds a value of the column's own type (date, number or text), not the typed
        // string. On failure the stored value is printed.
        QVERIFY2(sameValue(ds->value(field), stored), qPrintable(ds->value(field).toString()));
        QVERIFY(messages->texts().isEmpty());
        ds->cancel();
    }

    // A question the edit asks on the first key (a box takes the focus
    // while it is open): Yes keeps the key and what follows it, No the row.
    void aQuestionOnTheFirstKeyKeepsTheKeyWhenAnsweredYes_data()
    {
        // "shown" is the box's text and "stored" the field's text once the question is answered.
        // Yes keeps "Ab", and No leaves the row's "Nuevo".
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("yes") << true << "Ab" << "Ab";
        QTest::newRow("no") << false << "Nuevo" << "Nuevo";
    }

    void aQuestionOnTheFirstKeyKeepsTheKeyWhenAnsweredYes()
    {
        QFETCH(bool, yes);
        // BoxMessages replaces the suite's sink here, so askYesNo opens a real QMessageBox that
        // ModalAnswer can answer.
        Messages::install(std::make_unique<BoxMessages>());
        auto ds = statuses();
        int asked = 0;
        ds->onBeforeEdit([&asked](Dataset &) {
            ++asked;
            // Answering No throws a UserError with an empty message, which refuses the edit.
            if (!askYesNo(QStringLiteral("¿Modificar?")))
                throw UserError(QString());
        });
        QWidget window;
        auto *edit = new QLineEdit(&window);
        auto *other = new QLineEdit(&window);
        Binder binder(ds.get());
        binder.bind(edit, QStringLiteral("descripcion"));
        binder.bind(other, QStringLiteral("descripcion"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
        edit->selectAll();
        // The answer is armed before the key, so it clicks Yes or No as soon as the box opens
        // during the first key.
        ModalAnswer<QMessageBox> answer([yes](QMessageBox &box) { box.button(yes ? QMessageBox::Yes : QMessageBox::No)->click(); });
        QTest::keyClicks(edit, QStringLiteral("A"));
        // QTRY_VERIFY keeps processing events until the box has been shown and answered.
        QTRY_VERIFY(answer.shown);
        // Only after Yes does a second key go in, and it must not ask again, so asked stays 1.
        if (yes)
            QTest::keyClicks(edit, QStringLiteral("b"));
        QCOMPARE(asked, 1);
        QTEST(edit->text(), "shown");
        QTEST(ds->text(QStringLiteral("descripcion")), "stored");
        // The other edit bound to the same field shows what the row ended up with.
        QTEST(other->text(), "stored");
        ds->cancel();
    }

    // A text the column refuses stops the post with its refusal, also when
    // code sets another field meanwhile and when the dataset's own save
    // rules would set other fields (or write) first: nothing of it is stored
    // and the edit keeps what was typed.
    void aRefusedTextStopsThePostWhateverTheRulesSet()
    {
        auto ds = resources();
        int rulesRan = 0;
        // This rule would overwrite descripcion. rulesRan staying 0 shows the refused text stops
        // the post before onBeforePost runs.
        ds->onBeforePost([&rulesRan](Dataset &d) {
            ++rulesRan;
            d.setValue(QStringLiteral("descripcion"), QStringLiteral("Puesta por la regla"));
        });
        QWidget window;
        auto *cost = new QLineEdit(&window);
        auto *name = new QLineEdit(&window);
        Binder binder(ds.get());
        binder.bind(cost, QStringLiteral("costo_labor_directa"));
        binder.bind(name, QStringLiteral("descripcion"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        ds->moveTo(3);
        const QStringList fields{QStringLiteral("costo_labor_directa"), QStringLiteral("descripcion")};
        // Both fields of resource 4 are read straight from the table, to compare the stored values
        // before and after the refused post.
        const auto stored = [&] { return QVariantList{storedResource(4, fields[0]), storedResource(4, fields[1])}; };
        const QVariantList before = stored();

        cost->setText(QStringLiteral("350,75")); // pasted over the row being browsed: the edit starts
        QCOMPARE(ds->state(), Dataset::State::Edit);
        // Code setting another field during the edit must neither recheck nor reset the refused
        // text in the cost box.
        ds->setValue(QStringLiteral("descripcion"), QStringLiteral("Puesta por código"));
        QCOMPARE(name->text(), QStringLiteral("Puesta por código"));
        QCOMPARE(cost->text(), QStringLiteral("350,75"));
        try {
            ds->post();
            QFAIL("posted over a refused text");
        } catch (const UserError &refusal) {
            // The refusal message names the field.
            QVERIFY2(refusal.message().startsWith(QStringLiteral("El campo")), qPrintable(refusal.message()));
        }
        QCOMPARE(rulesRan, 0);
        QCOMPARE(ds->state(), Dataset::State::Edit);
        QCOMPARE(cost->text(), QStringLiteral("350,75"));
        QCOMPARE(stored(), before);
    }

    // --- dates

    void emptyTextsAndBlankDatesStoreNull()
    {
        // A masked edit on a text column and a date edit on a date column, used to check what
        // counts as empty.
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_proyecto, descripcion, fecha_inicio from projecto"
                               " order by codigo_compania, codigo_proyecto"));
        ds->open();
        QLineEdit masked;
        masked.setInputMask(QStringLiteral("99/99/9999"));
        QDateEdit date;
        Binder binder(ds.get());
        binder.bind(&masked, QStringLiteral("descripcion"));
        binder.bind(&date, QStringLiteral("fecha_inicio"));

        // The mask's literals end up in the field: "05032024" is stored as "05/03/2024".
        masked.setText(QStringLiteral("05032024"));
        QCOMPARE(ds->text(QStringLiteral("descripcion")), QStringLiteral("05/03/2024"));
        // Clearing the masked edit stores null.
        masked.setText(QString());
        QVERIFY(ds->value(QStringLiteral("descripcion")).isNull());
        date.setDate(QDate(2024, 3, 5));
        QCOMPARE(ds->date(QStringLiteral("fecha_inicio")), QDate(2024, 3, 5));
        // The date edit's minimum date stands for a blank date: the field becomes null and the box
        // shows no text.
        date.setDate(date.minimumDate());
        QVERIFY(ds->value(QStringLiteral("fecha_inicio")).isNull());
        QCOMPARE(date.text().trimmed(), QString());
        ds->cancel();
    }

    // A date box is one piece of text, however it is entered, whether a date
    // edit or a plain edit of a date field: what is typed replaces the whole
    // date and one Tab leaves; a date that does not exist is refused, and the
    // typed text stays with the focus for correction.
    void aDateBoxIsOnePieceOfText_data()
    {
        // The same rows are added once per kind of box, so every way of entering and every typed
        // text is checked on both a QDateEdit and a plain QLineEdit.
        DateEntry::addColumns(true);
        DateEntry::addRows(QStringLiteral("date edit"));
        DateEntry::addRows(QStringLiteral("line edit"));
    }

    void aDateBoxIsOnePieceOfText()
    {
        QFETCH(QString, kind);
        QFETCH(QString, entry);
        QFETCH(QDate, shown);
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        QFETCH(QString, message);
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_proyecto, fecha_inicio from projecto"
                               " order by codigo_compania, codigo_proyecto"));
        ds->setUpdateTable(QStringLiteral("projecto"),
                           {QStringLiteral("codigo_compania"), QStringLiteral("codigo_proyecto")});
        ds->open();
        // The edit is started and the row's date set to "shown" (null when that is null) before
        // binding, so the box opens showing it.
        ds->edit();
        ds->setValue(QStringLiteral("fecha_inicio"), shown.isNull() ? QVariant() : QVariant(shown));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit(&window);
        QWidget *box = nullptr;
        Binder binder(ds.get());
        QLineEdit *line = nullptr;
        if (kind == u"date edit") {
            auto *edit = new QDateEdit(&window);
            binder.bind(edit, QStringLiteral("fecha_inicio"));
            box = edit;
            // A QDateEdit's text lives in its inner QLineEdit, which the selection and text checks
            // read.
            line = edit->findChild<QLineEdit *>();
        } else {
            line = new QLineEdit(&window);
            binder.bind(line, QStringLiteral("fecha_inicio"));
            box = line;
        }
        auto *after = new QLineEdit(&window); // after the box in the tab order
        // The layout order gives the tab order before, box, after, which is what entering from
        // either side relies on.
        for (QWidget *w : {static_cast<QWidget *>(before), box, static_cast<QWidget *>(after)})
            layout->addWidget(w);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Entered from the box before it, from the one after it, or by a click
        // on its day: the whole text is selected either way.
        DateEntry::enter(entry, before, line, after);
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(line->selectedText(), line->text());

        DateEntry::typeAndLeave(typed);
        QCOMPARE(ds->value(QStringLiteral("fecha_inicio")).isNull(), date.isNull());
        if (!date.isNull())
            QCOMPARE(ds->date(QStringLiteral("fecha_inicio")), date);
        // value(0) is an empty string when nothing was reported, so one comparison covers both the
        // accepted rows and the refused ones.
        QCOMPARE(messages->texts().value(0), message);
        if (message.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after)); // one Tab left it
            // An accepted date is shown as dd/MM/yyyy, and a null one as blank text.
            QCOMPARE(line->text().trimmed(), date.isNull() ? QString() : date.toString(QStringLiteral("dd/MM/yyyy")));
        } else {
            QCOMPARE(QApplication::focusWidget(), box);
            QCOMPARE(line->text(), typed); // kept for correction, nothing clamped
            QCOMPARE(messages->texts().size(), 1);
            // Corrected, it goes.
            QTest::keyClicks(box, QStringLiteral("28022025"));
            QTest::keyClick(box, Qt::Key_Tab);
            // Events queued by the Tab are handled before the field and the focus are checked.
            QCoreApplication::processEvents();
            QCOMPARE(ds->date(QStringLiteral("fecha_inicio")), QDate(2025, 2, 28));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after));
            QCOMPARE(line->text(), QStringLiteral("28/02/2025"));
        }
        ds->cancel();
    }

    // A box of an hour kept as text reads what is typed as an hour: one that
    // is none is refused and stays, with the focus, for correction.
    void anHourBoxReadsAnHourWhateverTheColumn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // the field once the box is left
        QTest::addColumn<QString>("message");
        QTest::newRow("an hour") << "17:45" << "17:45" << "";
        // Single digits are padded, so "7:5" is stored as 07:05.
        QTest::newRow("one digit each") << "7:5" << "07:05" << "";
        // Hour 25 and minute 75 are refused, and the field keeps the 08:30 set before binding.
        QTest::newRow("hour 25") << "25:00" << "08:30" << "La hora 25:00 no es válida.";
        QTest::newRow("minute 75") << "10:75" << "08:30" << "La hora 10:75 no es válida.";
    }

    void anHourBoxReadsAnHourWhateverTheColumn()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, message);
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_localidad, codigo_proyecto, hora_fin_estimada"
                               " from projecto order by codigo_compania, codigo_localidad, codigo_proyecto"));
        ds->setUpdateTable(QStringLiteral("projecto"), {QStringLiteral("codigo_compania"),
                                                        QStringLiteral("codigo_localidad"), QStringLiteral("codigo_proyecto")});
        ds->open();
        ds->edit();
        // The hour is set before binding, so the box opens on 08:30.
        ds->setValue(QStringLiteral("hora_fin_estimada"), QStringLiteral("08:30"));
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *box = new QLineEdit(&window);
        auto *after = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(after);
        Binder binder(ds.get());
        binder.bind(box, QStringLiteral("hora_fin_estimada"));
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // The focus comes in as if by Tab, and the whole text is then selected so the typing
        // replaces it.
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCOMPARE(messages->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (message.isEmpty()) {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after));
            QCOMPARE(box->text(), stored);
        } else {
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(box));
            QCOMPARE(box->text(), typed); // kept for correction
            // A refused hour also makes post throw.
            QVERIFY_THROWS_EXCEPTION(UserError, ds->post()); // nor saved
            // The cancel is returned as a void expression, which ends the case early for refused
            // rows.
            return ds->cancel();
        }
        QCOMPARE(ds->text(QStringLiteral("hora_fin_estimada")), stored);
        ds->cancel();
    }

    void dateColumnsShowAndEditAsDayMonthYear()
    {
        // Every company 01 project gets 15 January 2025, so the first row's date is known.
        fixture->exec(QStringLiteral("update projecto set fecha_inicio = ? where codigo_compania = '01'"),
                      {QDate(2025, 1, 15)});
        auto ds = std::make_unique<Dataset>(
            db, QStringLiteral("select codigo_compania, codigo_localidad, codigo_proyecto, fecha_inicio from projecto"
                               " where codigo_compania = '01' order by codigo_localidad, codigo_proyecto"));
        ds->setUpdateTable(QStringLiteral("projecto"), {QStringLiteral("codigo_compania"),
                                                        QStringLiteral("codigo_localidad"),
                                                        QStringLiteral("codigo_proyecto")});
        ds->open();
        QVERIFY(!ds->isEmpty());
        // The first row's key is kept so the posted date can be read back from the table.
        const QVariant project = ds->value(QStringLiteral("codigo_proyecto"));
        const QVariant location = ds->value(QStringLiteral("codigo_localidad"));

        DataGrid grid;
        // The grid has a single column, fecha_inicio titled "Inicio", so cell (0, 0) holds the
        // date.
        grid.setDataset(ds.get(), {{QStringLiteral("fecha_inicio"), QStringLiteral("Inicio")}});
        QCOMPARE(grid.cellText(grid.model()->index(0, 0)), QStringLiteral("15/01/2025"));
        QLineEdit edit;
        Binder binder(ds.get());
        binder.bind(&edit, QStringLiteral("fecha_inicio"));
        QCOMPARE(edit.text(), QStringLiteral("15/01/2025"));

        // Setting text on a browsed row starts the edit, so the following post writes the new
        // date.
        edit.setText(QStringLiteral("03/02/2026"));
        ds->post();
        const QVariant stored = fixture->scalar(
            QStringLiteral("select fecha_inicio from projecto where codigo_compania = '01' and codigo_localidad = ?"
                           " and codigo_proyecto = ?"),
            {location, project});
        // dateOf turns the stored column value into a QDate for the comparison.
        QCOMPARE(DatasetModel::dateOf(stored), QDate(2026, 2, 3));
        QCOMPARE(edit.text(), QStringLiteral("03/02/2026"));
        QCOMPARE(grid.cellText(grid.model()->index(0, 0)), QStringLiteral("03/02/2026"));
        // SQLite keeps the ISO text: comparing it with a date parameter still finds the row.
        QCOMPARE(fixture->scalar(QStringLiteral("select count(*) from projecto where codigo_compania = '01'"
                                                " and fecha_inicio = ?"),
                                 {QDate(2026, 2, 3)})
                     .toInt(),
                 1);

        // 31/02/2026 is no real date, so post refuses it.
        ds->edit();
        edit.setText(QStringLiteral("31/02/2026"));
        QVERIFY_THROWS_EXCEPTION(UserError, ds->post());
        ds->cancel();
    }

    // A refusal names the box by the label the clerk reads beside it: its
    // buddy, or else the label placed before it in its row, or above it,
    // of a grid or a form; a box with no label of its own is named by its field.
    void aRefusalNamesTheBoxByItsLabel_data()
    {
        QTest::addColumn<QString>("layout");
        // "named" is the name the refusal message must give the box: the label's text without "&"
        // and ":", or the field name.
        QTest::addColumn<QString>("named");
        QTest::newRow("buddy") << "buddy" << "Labor Directa";
        QTest::newRow("grid, label before it") << "left" << "Labor Directa";
        QTest::newRow("grid, label above it") << "above" << "Labor Directa";
        QTest::newRow("form") << "form" << "Labor Directa";
        QTest::newRow("grid, another box before it") << "box before" << "costo_labor_directa";
    }
    void aRefusalNamesTheBoxByItsLabel()
    {
        QFETCH(QString, layout);
        auto ds = resources();
        QWidget window;
        // The widgets start without a parent, and the layouts place them in the window.
        auto *label = new QLabel(QStringLiteral("&Labor Directa:"));
        auto *cost = new QLineEdit;
        auto *other = new QLineEdit;
        if (layout == u"form") {
            auto *form = new QFormLayout(&window);
            form->addRow(label, cost);
            form->addRow(other);
        } else {
            auto *grid = new QGridLayout(&window);
            if (layout == u"buddy") {
                label->setBuddy(cost);
                // The buddy decides the name even when the label sits in another row and column
                // than the box.
                grid->addWidget(label, 0, 3);
                grid->addWidget(cost, 1, 0);
            } else if (layout == u"above") {
                grid->addWidget(label, 0, 1);
                grid->addWidget(cost, 1, 1);
            } else if (layout == u"box before") {
                grid->addWidget(label, 0, 0);
                // An unlabelled box between the label and cost takes the label's place, so cost is
                // named by its field.
                grid->addWidget(new QLineEdit, 0, 1);
                grid->addWidget(cost, 0, 2);
            } else {
                grid->addWidget(label, 0, 0);
                grid->addWidget(cost, 0, 1);
            }
            grid->addWidget(other, 2, 0);
        }
        Binder binder(ds.get());
        binder.bind(cost, QStringLiteral("costo_labor_directa"));
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        cost->setFocus();
        cost->selectAll();
        // "3x" is no number, and leaving the box reports the refusal with the full message
        // compared below.
        QTest::keyClicks(cost, QStringLiteral("3x"));
        other->setFocus();
        QFETCH(QString, named);
        QCOMPARE(messages->texts(),
                 QStringList{QStringLiteral("El campo \"%1\" debe ser un número, con punto para los decimales"
                                            " (por ejemplo 350.75); \"3x\" no lo es.")
                                 .arg(named)});
        // The refused key may or may not leave an edit open, so cancel is called only when one is
        // open.
        if (ds->isEditing())
            ds->cancel();
    }
};

QTEST_MAIN(TestBinder)
#include "tst_binder.moc"
