#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSet>
#include <QHash>
#include <QStringList>
#include <QWidget>
#include <QtTest>

// A clerk who opens a stored record and only passes through it: every
// control the window's Tab order reaches is entered and left with Tab,
// nothing typed, and the window is closed as its close box does. Whatever
// the window asked or wrote on the way is the fault this shows.

// What every table of the database holds, one line a table: its row count
// and its rows, read in one statement for the whole database. PostgreSQL
// sends a digest of each table's rows; SQLite, in the process, the rows as
// one text. Compare before and after: a line that differs names the table
// that was written.
inline QStringList databaseDigest(const QSqlDatabase &db)
{
    static QHash<QString, QString> statements; // by driver: every test database has the same tables
    const bool postgres = db.driverName() == u"QPSQL";
    QString &sql = statements[db.driverName()];
    if (sql.isEmpty()) {
        QStringList tables = db.tables();
        tables.sort();
        QStringList reads;
        for (const QString &table : std::as_const(tables)) {
            QString rows;
            if (postgres) {
                rows = QStringLiteral("md5(coalesce(string_agg(t::text, '|' order by t::text), ''))");
            } else {
                QStringList columns;
                const QSqlRecord record = db.record(table);
                for (int i = 0; i < record.count(); ++i)
                    columns << QStringLiteral("quote(%1)").arg(record.fieldName(i));
                rows = QStringLiteral("group_concat(%1, '|')").arg(columns.join(QStringLiteral(" || ',' || ")));
            }
            reads << QStringLiteral("select '%1', count(*), %2 from %1 t").arg(table, rows);
        }
        sql = reads.join(QStringLiteral(" union all "));
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql))
        return {q.lastError().text()};
    QStringList lines;
    while (q.next())
        lines << QStringLiteral("%1: %2 rows %3").arg(q.value(0).toString(), q.value(1).toString(),
                                                      q.value(2).toString());
    return lines;
}

// The grid holding the focus, if one does.
inline QAbstractItemView *gridOf(QWidget *focus)
{
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            return view;
    return nullptr;
}

// The controls of the window Tab stops at, other than those inside `except`.
inline QList<QWidget *> tabStops(QWidget *form, const QWidget *except = nullptr)
{
    QList<QWidget *> stops;
    for (QWidget *w : form->findChildren<QWidget *>())
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && !(except && (w == except || except->isAncestorOf(w))))
            stops << w;
    return stops;
}

// Where the focus stands as Tab sees it: a control; a grid, whatever its
// cell; a group of radio buttons, whichever of them (Tab stops at one).
inline QObject *placeOf(QWidget *w)
{
    if (QAbstractItemView *grid = gridOf(w))
        return grid;
    if (const auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable()) {
        if (button->group() && button->group()->exclusive())
            return button->group();
        if (button->autoExclusive())
            return button->parentWidget();
    }
    return w;
}

inline QString nameOf(const QWidget *w)
{
    return w ? QStringLiteral("%1 (%2)").arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()))
             : QStringLiteral("nothing");
}

// Tabs once round the window's focus chain from the control that has the
// focus, typing nothing, as a clerk does with the keyboard: every Tab moves
// the focus on, to another control or another cell of a grid. In a grid the
// clerk passes the cells of the row he came to, goes to its last cell
// (Ctrl+End) and tabs on out of it. The round ends when the focus has left the
// control (or the grid) it started in and come back to it, or when the
// window's one control, a grid, lets go from its last row; by then Tab must
// have reached every control of the window it stops at. The focus must stay
// in the window: a box or a grid that keeps it, a rule that traps it or
// throws it back, or a window that gives it away fails.
//
// Answers why the round failed, empty when it came round.
[[nodiscard]] inline QString tabRound(QWidget *form, int limit = 400)
{
    QWidget *start = QApplication::focusWidget();
    if (!start || !form->isAncestorOf(start))
        return QStringLiteral("the window holds no focus to start from");
    const QList<QWidget *> stops = tabStops(form);
    QSet<QObject *> reached{placeOf(start)};
    const auto cameRound = [&] {
        QStringList missed;
        for (QWidget *stop : stops)
            if (!reached.contains(placeOf(stop)))
                missed << nameOf(stop);
        return missed.isEmpty() ? QString() : QStringLiteral("Tab never reaches ") + missed.join(QStringLiteral(", "));
    };
    bool left = false;
    QSet<QAbstractItemView *> toTheEnd; // grids passed to their last cell
    for (int step = 0; step < limit; ++step) {
        QWidget *focus = QApplication::focusWidget();
        QAbstractItemView *grid = gridOf(focus);
        const QModelIndex cell = grid ? grid->currentIndex() : QModelIndex();
        const int rows = grid && grid->model() ? grid->model()->rowCount() : 0;
        QTest::keyClick(focus, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget *now = QApplication::focusWidget();
        if (!now || !form->isAncestorOf(now))
            return QStringLiteral("Tab from %1 gives the focus to %2, outside the window").arg(nameOf(focus), nameOf(now));
        const bool moved = now != focus || (grid && grid->currentIndex() != cell);
        // Alone in the window, a grid that lets go of its last row takes the
        // focus back, the new row Tab left untouched gone.
        if (grid && now == focus && (!cell.isValid() || cell.row() == rows - 1)
            && (!moved || grid->model()->rowCount() < rows) && tabStops(form, grid).isEmpty())
            return cameRound();
        if (!moved)
            return QStringLiteral("Tab leaves %1").arg(nameOf(focus));
        reached.insert(placeOf(now));
        if (placeOf(now) != placeOf(start))
            left = true;
        else if (left)
            return cameRound();
        // A row passed: on to the grid's last cell, where Tab must let go.
        if (grid && now == focus && cell.isValid() && grid->currentIndex().row() != cell.row()
            && !toTheEnd.contains(grid)) {
            toTheEnd.insert(grid);
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        }
    }
    return QStringLiteral("Tab never came back round the window to %1").arg(nameOf(start));
}

// tabRound as a check of the test that calls it.
inline void tabThrough(QWidget *form, int limit = 400)
{
    const QString failure = tabRound(form, limit);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

// Clicks once into every box of the window a clerk could type in (edits,
// memos, spin and date boxes), in the window's Tab order, typing nothing.
// Buttons, lists and grids are left alone: a click there is an act.
inline void clickThrough(QWidget *form)
{
    QList<QWidget *> boxes;
    for (QWidget *w = form->nextInFocusChain(); w && w != form; w = w->nextInFocusChain())
        if (form->isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)
            && !gridOf(w) && !qobject_cast<QComboBox *>(w->parentWidget())
            && !qobject_cast<QAbstractSpinBox *>(w->parentWidget())
            && (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w)
                || qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)))
            boxes << w;
    for (QWidget *box : std::as_const(boxes)) {
        // Where the mouse lands: a memo's page, a spin or date box's text.
        QWidget *target = box;
        if (auto *scroll = qobject_cast<QAbstractScrollArea *>(box))
            target = scroll->viewport();
        else if (qobject_cast<QAbstractSpinBox *>(box))
            target = box->findChild<QLineEdit *>();
        QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(4, target->height() / 2));
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && form->isAncestorOf(focus), "the focus stays in the window");
    }
}
