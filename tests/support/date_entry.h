#pragma once

#include <QApplication>
#include <QDate>
#include <QString>
#include <QWidget>
#include <QtTest>

// How a clerk enters a date box and what is typed into it, as one table of
// cases the suites run through every kind of date box: a bound edit, a
// report's criteria, a grid's date cell. The box shows 15/06/2025 when it
// is entered, so a date typed that leaves any part of it behind shows.
namespace DateEntry {

inline const QDate Shown(2025, 6, 15);

// Columns: "kind" when the suite runs the cases over several kinds of box,
// "entry" (tab, backtab, click), "shown" (the date the box shows when it is
// entered; null for blank), "typed" (empty: Backspace over the selected
// text; "-": nothing), "date" (what the box holds once left; null for blank)
// and "message" (the refusal; the typed text then stays in the box with the
// focus).
inline void addColumns(bool kinds = false)
{
    if (kinds)
        QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QDate>("shown");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("message");
}

// The rows, for one `kind` of box when the suite has several.
inline void addRows(const QString &kind = {})
{
    const QDate march(2025, 3, 20);
    const QDate blank;
    for (const char *entry : {"tab", "backtab", "click"}) {
        const auto row = [&](const char *name) -> QTestData & {
            QTestData &data = QTest::newRow(qPrintable(
                (kind.isEmpty() ? QString() : kind + QStringLiteral(", "))
                + QStringLiteral("%1, %2").arg(QLatin1String(entry), QLatin1String(name))));
            if (!kind.isEmpty())
                data << kind;
            return data << QString::fromLatin1(entry);
        };
        row("with slashes") << Shown << "20/03/2025" << march << "";
        row("digits only") << Shown << "20032025" << march << "";
        row("first of January, digits") << Shown << "01012025" << QDate(2025, 1, 1) << "";
        row("short day, month and year") << Shown << "20/3/25" << march << "";
        row("into a blank box") << blank << "20032025" << march << "";
        row("a day that does not exist") << Shown << "31/02/2025" << Shown << "La fecha 31/02/2025 no es válida.";
        row("no date at all") << Shown << "2025" << Shown << "La fecha 2025 no es válida.";
        row("blanked") << Shown << "" << blank << "";
        row("a blank box passed") << blank << "-" << blank << "";
    }
}

// Brings the focus into `box` as the row says: Tab from `before`, Shift+Tab
// from `after`, or a click in it (`at`, in the box's coordinates).
inline void enter(const QString &entry, QWidget *before, QWidget *box, QWidget *after, QPoint at = {})
{
    if (entry == u"click") {
        QTest::mouseClick(box, Qt::LeftButton, {}, at.isNull() ? QPoint(4, box->height() / 2) : at);
    } else {
        QWidget *from = entry == u"backtab" ? after : before;
        from->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(from, Qt::Key_Tab, entry == u"backtab" ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QCoreApplication::processEvents();
}

// Types the row's text where the focus is, then Tab.
inline void typeAndLeave(const QString &typed)
{
    QWidget *at = QApplication::focusWidget();
    if (typed.isEmpty())
        QTest::keyClick(at, Qt::Key_Backspace);
    else if (typed != u"-")
        for (const QChar c : typed) // to where the focus is: a grid's cell opens its editor on the first key
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCoreApplication::processEvents();
}

} // namespace DateEntry
