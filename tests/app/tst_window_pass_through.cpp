#include "datafixture.h"
#include "mdiframe.h"
#include "pass_through.h"

#include "app/startup.h"
#include "app/ventanas.h"
#include "data/session.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include <memory>

// Every window of the menu as it opens, passed through by a clerk who types
// nothing: Tab once round the window (or a click into each of its boxes),
// then its close box. Nothing is asked or told, no box changes what it
// shows, no table of the database is written.
//
// "--windows K/N" keeps the K-th of N groups of the windows (every N-th one
// from the K-th in the order of their names), so that the groups run side by
// side as tests of their own.
class TestWindowPassThrough : public QObject
{
    Q_OBJECT

public:
    TestWindowPassThrough(int group, int groups) : group_(group), groups_(groups) {}

private:
    std::unique_ptr<DataFixture> fx;
    int group_ = 1;
    int groups_ = 1;

    // What the window's controls show, one line each, by object name.
    static QStringList shown(QWidget *window)
    {
        QStringList lines;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            QString value;
            if (auto *edit = qobject_cast<QLineEdit *>(w))
                value = edit->text();
            else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
                value = memo->toPlainText();
            else if (auto *rich = qobject_cast<QTextEdit *>(w))
                value = rich->toPlainText();
            else if (auto *list = qobject_cast<QComboBox *>(w))
                value = list->currentText();
            else if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
                value = spin->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w); button && button->isCheckable())
                value = button->isChecked() ? QStringLiteral("[x]") : QStringLiteral("[ ]");
            else
                continue;
            if (qobject_cast<QLineEdit *>(w) && qobject_cast<QComboBox *>(w->parentWidget()))
                continue; // the list's own edit: the list says it
            lines << w->objectName() + QStringLiteral(": ") + value;
        }
        return lines;
    }

    // Every window of the group the menu can open, by class name.
    QStringList windowNames() const
    {
        MdiFrame marco(registerWindows);
        QStringList names = Forms::registeredForms();
        names.sort();
        QStringList group;
        for (qsizetype i = group_ - 1; i < names.size(); i += groups_)
            group << names.at(i);
        return group;
    }

private Q_SLOTS:
    void init() { fx = demoWorkday(); }
    void cleanup() { fx.reset(); }

    // The administrator, and the technician whose own resource the windows
    // put in for him.
    void passingThroughAWindowChangesNothing_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("clicks");
        const QStringList names = windowNames();
        for (const char *user : {"ADMIN", "TECNICO"})
            for (const QString &name : names)
                QTest::addRow("%s, Tab, %s", user, qPrintable(name)) << name << QString::fromLatin1(user) << false;
        for (const QString &name : names)
            QTest::addRow("ADMIN, clicks, %s", qPrintable(name)) << name << QStringLiteral("ADMIN") << true;
    }

    void passingThroughAWindowChangesNothing()
    {
        QFETCH(QString, window);
        QFETCH(QString, user);
        QFETCH(bool, clicks);
        Session &s = session();
        s.UsrCodigo = user;
        s.UsrAdministrador = user == u"ADMIN";
        s.RecursoUsuario = userResource(fx->connection(), s.CiaCodigo, user);
        QVERIFY(s.UsrAdministrador || s.RecursoUsuario > 0);
        MdiFrame marco(registerWindows, QSize(1400, 900));
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        const QStringList before = databaseDigest(fx->connection());
        QWidget *w = AbreForma(window);
        QVERIFY(w);
        QCoreApplication::processEvents();
        fx->messages->shown.clear(); // what the window says as it opens is the opening's
        QWidget *start = QApplication::focusWidget();
        QVERIFY2(start && w->isAncestorOf(start), "the window opens ready for typing");
        const QStringList opened = shown(w);

        if (clicks)
            clickThrough(w);
        else
            tabThrough(w);
        QCOMPARE(shown(w), opened);
        QCOMPARE(fx->messages->texts(), QStringList{});
        MdiFrame::cierra();
        QCoreApplication::processEvents();
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(fx->messages->texts(), QStringList{});
        QCOMPARE(databaseDigest(fx->connection()), before);
    }

    // Insert in a grid offers a new row; left untouched (the window closed
    // at once) it is nobody's: nothing is asked and nothing is written,
    // whatever defaults the row shows.
    void anUntouchedNewRowIsNobodys_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString &name : windowNames())
            QTest::newRow(qPrintable(name)) << name;
    }

    void anUntouchedNewRowIsNobodys()
    {
        QFETCH(QString, window);
        session().UsrAdministrador = true;
        MdiFrame marco(registerWindows, QSize(1400, 900));
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        const QStringList before = databaseDigest(fx->connection());
        QWidget *w = AbreForma(window);
        QVERIFY(w);
        QCoreApplication::processEvents();
        fx->messages->shown.clear();
        int grids = 0;
        for (QAbstractItemView *grid : w->findChildren<QAbstractItemView *>()) {
            if (!grid->isVisible() || !grid->isEnabled() || grid->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            ++grids;
            grid->setFocus(Qt::TabFocusReason);
            QTest::keyClick(grid, Qt::Key_Insert);
            QCoreApplication::processEvents();
        }
        if (grids == 0)
            QSKIP("no grid to type in");
        fx->messages->shown.clear(); // a window that takes no new rows says so: that answers the Insert
        MdiFrame::cierra();
        QCoreApplication::processEvents();
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(databaseDigest(fx->connection()), before);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QStringList arguments = app.arguments();
    int group = 1;
    int groups = 1;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--windows")); at > 0 && at + 1 < arguments.size()) {
        const QStringList parts = arguments.at(at + 1).split(u'/');
        group = parts.value(0).toInt();
        groups = parts.value(1).toInt();
        if (groups < 1 || group < 1 || group > groups) {
            qCritical("--windows K/N: the K-th of N groups, 1 <= K <= N");
            return 2;
        }
        arguments.remove(at, 2);
    }
    TestWindowPassThrough test(group, groups);
    return QTest::qExec(&test, arguments);
}

#include "tst_window_pass_through.moc"
