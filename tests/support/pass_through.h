#pragma once

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QWidget>
#include <QtTest>

// A clerk who opens a stored record and only passes through it: every
// control the window's Tab order reaches is entered and left with Tab,
// nothing typed, and the window is closed as its close box does. Whatever
// the window asked or wrote on the way is the fault this shows.

// Every row of the tables, as text, in a fixed order: compare before and after.
inline QStringList tableRows(const QSqlDatabase &db, const QStringList &tables)
{
    QStringList rows;
    for (const QString &table : tables) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("select * from ") + table)) {
            rows << table + QStringLiteral(": ") + q.lastError().text();
            continue;
        }
        QStringList these;
        while (q.next()) {
            QStringList values;
            for (int i = 0; i < q.record().count(); ++i)
                values << (q.isNull(i) ? QStringLiteral("<null>") : q.value(i).toString());
            these << table + u':' + values.join(u'|');
        }
        these.sort();
        rows << these;
    }
    return rows;
}

// The grid holding the focus, if one does.
inline QAbstractItemView *gridOf(QWidget *focus)
{
    for (QWidget *w = focus; w; w = w->parentWidget())
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            return view;
    return nullptr;
}

// Tab moves between a grid's cells: the clerk passes the cells of its
// current row, then goes on to the control after the grid.
inline void passGrid(QWidget *form, QAbstractItemView *grid)
{
    const int columns = grid->model() ? grid->model()->columnCount() : 0;
    for (int i = 1; i < columns; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget *next = grid->nextInFocusChain();
    while (next && next != grid
           && (!form->isAncestorOf(next) || grid->isAncestorOf(next) || !next->isVisible() || !next->isEnabled()
               || !(next->focusPolicy() & Qt::TabFocus) || next->focusProxy()))
        next = next->nextInFocusChain();
    if (next && next != grid)
        next->setFocus(Qt::TabFocusReason);
}

// Tabs once round the window's focus chain from the control that has the
// focus (at most `limit` steps), typing nothing. The focus must stay in the
// window: a rule that traps it, or a window that gives it away, fails.
inline void tabThrough(QWidget *form, int limit = 200)
{
    QWidget *start = QApplication::focusWidget();
    QVERIFY2(start && form->isAncestorOf(start), "the window holds the focus");
    for (int step = 0; step < limit; ++step) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && form->isAncestorOf(focus), "the focus stays in the window");
        if (QAbstractItemView *grid = gridOf(focus))
            passGrid(form, grid);
        else
            QTest::keyClick(focus, Qt::Key_Tab);
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() == start)
            return;
    }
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
