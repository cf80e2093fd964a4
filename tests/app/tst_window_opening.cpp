#include "datafixture.h"
#include "mdiframe.h"

#include "app/startup.h"
#include "app/ventanas.h"
#include "data/session.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QtTest>

#include <algorithm>
#include <memory>

// Every window of the menu opens ready for typing: the focus in a box or a
// list of its own (never on a tab bar or a button), and the text of a box
// wholly selected, so that what the clerk types replaces it. A location the
// window puts in shows its name beside it.
class TestWindowOpening : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // What a clerk types into or picks from, and why not where it is none.
    static QString kindOf(const QWidget *w)
    {
        if (const auto *edit = qobject_cast<const QLineEdit *>(w))
            return edit->isReadOnly() ? QStringLiteral("a read-only box") : QString();
        if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w))
            return spin->isReadOnly() ? QStringLiteral("a read-only box") : QString();
        if (const auto *memo = qobject_cast<const QPlainTextEdit *>(w))
            return memo->isReadOnly() ? QStringLiteral("a read-only memo") : QString();
        if (const auto *text = qobject_cast<const QTextEdit *>(w))
            return text->isReadOnly() ? QStringLiteral("a read-only memo") : QString();
        if (qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w))
            return {};
        return QString::fromLatin1(w->metaObject()->className());
    }

private Q_SLOTS:
    void init() { fx = demoWorkday(); }
    void cleanup() { fx.reset(); }

    void opensInItsFirstBoxWithItsTextSelected_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("user");
        QStringList names;
        {
            MdiFrame marco(registerWindows);
            names = Forms::registeredForms();
        }
        names.sort();
        for (const char *user : {"ADMIN", "TECNICO"})
            for (const QString &name : std::as_const(names))
                QTest::addRow("%s, %s", user, qPrintable(name)) << name << QString::fromLatin1(user);
    }

    void opensInItsFirstBoxWithItsTextSelected()
    {
        QFETCH(QString, window);
        QFETCH(QString, user);
        Session &s = session();
        s.UsrCodigo = user;
        s.UsrAdministrador = user == u"ADMIN";
        s.RecursoUsuario = userResource(fx->connection(), s.CiaCodigo, user);
        MdiFrame marco(registerWindows, QSize(1400, 900));
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        QWidget *w = AbreForma(window);
        QVERIFY(w);
        QCoreApplication::processEvents();
        QWidget *focus = QApplication::focusWidget();
        QVERIFY2(focus && w->isAncestorOf(focus), "the focus is outside the window");
        const QString where = focus->objectName();
        const QList<QWidget *> controls = w->findChildren<QWidget *>();
        const bool boxes = std::any_of(controls.cbegin(), controls.cend(), [](const QWidget *c) {
            return c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) && kindOf(c).isEmpty();
        });
        if (boxes) // a window of buttons only (the shortcut window) opens on its first
            QVERIFY2(kindOf(focus).isEmpty(), qPrintable(QStringLiteral("%1 is %2").arg(where, kindOf(focus))));

        QLineEdit *box = qobject_cast<QLineEdit *>(focus);
        if (auto *list = qobject_cast<QComboBox *>(focus))
            box = list->lineEdit();
        else if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus))
            box = spin->findChild<QLineEdit *>();
        if (box && !box->text().isEmpty())
            QVERIFY2(box->selectedText() == box->text(),
                     qPrintable(QStringLiteral("%1 shows \"%2\" with \"%3\" selected")
                                    .arg(where, box->text(), box->selectedText())));

        const auto *location = w->findChild<QLineEdit *>(QStringLiteral("editloc_codigo"));
        const auto *name = w->findChild<QLineEdit *>(QStringLiteral("editlocalidad"));
        if (location && name && !location->text().trimmed().isEmpty())
            QCOMPARE(name->text(), QStringLiteral("Oficina Principal Santo Domingo"));
        MdiFrame::cierra();
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestWindowOpening)
#include "tst_window_opening.moc"
