#include "pass_through.h"

#include "platform/widgets/stringgrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

// The walk round a window, on small windows made to show each way a window
// keeps or loses the focus: a walk that comes round passes, one that meets a
// trap fails and says where.
class TestPassThrough : public QObject
{
    Q_OBJECT

    // A box that keeps the focus: Tab does nothing in it.
    class KeepsTab : public QLineEdit
    {
    protected:
        void keyPressEvent(QKeyEvent *event) override
        {
            if (event->key() != Qt::Key_Tab)
                QLineEdit::keyPressEvent(event);
        }
        bool focusNextPrevChild(bool) override { return false; }
    };

    // A box whose leave rule takes the focus back to it.
    class TakesFocusBack : public QLineEdit
    {
    protected:
        void focusOutEvent(QFocusEvent *event) override
        {
            QLineEdit::focusOutEvent(event);
            if (event->reason() == Qt::TabFocusReason)
                QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
        }
    };

    // A box whose leave rule sends the focus back to the window's first
    // control.
    class ThrowsBack : public QLineEdit
    {
    public:
        QWidget *first = nullptr;

    protected:
        void focusOutEvent(QFocusEvent *event) override
        {
            QLineEdit::focusOutEvent(event);
            if (event->reason() == Qt::TabFocusReason)
                QTimer::singleShot(0, this, [this] { first->setFocus(Qt::OtherFocusReason); });
        }
    };

    static StringGrid *grid(QWidget *parent)
    {
        auto *g = new StringGrid(parent);
        g->setObjectName(QStringLiteral("grid"));
        g->setTitles({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        g->setRowCount(3);
        return g;
    }

    // The window, its controls one under the other as the parts name them:
    // "box", "grid", "keeps" (a box Tab does not leave), "back" (a box that
    // takes the focus back), "throws" (a box that sends it back to the first
    // control), "round" (a grid whose Tab goes from its last cell to its
    // first, as Qt's own does); the focus starts in the first. In the frame of
    // the program's windows, which keeps each window's focus chain to
    // itself; or, giving the focus away, beside another window's box in a
    // plain one.
    struct Frame
    {
        QWidget top;
        QWidget *form = new QWidget;
        QWidget *first = nullptr;

        Frame(const QStringList &parts, bool givesAway)
        {
            auto *layout = new QVBoxLayout(form);
            for (const QString &part : parts) {
                QWidget *w = part == u"grid"    ? grid(form)
                             : part == u"keeps" ? static_cast<QWidget *>(new KeepsTab)
                             : part == u"back"  ? static_cast<QWidget *>(new TakesFocusBack)
                             : part == u"round" ? static_cast<QWidget *>(new QTableWidget(3, 3))
                             : part == u"throws" ? static_cast<QWidget *>(new ThrowsBack)
                                                 : static_cast<QWidget *>(new QLineEdit);
                if (auto *throws = dynamic_cast<ThrowsBack *>(w))
                    throws->first = first;
                if (w->objectName().isEmpty())
                    w->setObjectName(part);
                layout->addWidget(w);
                if (!first)
                    first = w;
            }
            auto *outer = new QVBoxLayout(&top);
            if (givesAway) {
                outer->addWidget(form);
                outer->addWidget(new QLineEdit);
            } else {
                auto *area = new QMdiArea;
                outer->addWidget(area);
                area->addSubWindow(form);
            }
            top.resize(600, 500);
        }
    };

private Q_SLOTS:
    void walkRound_data()
    {
        QTest::addColumn<QStringList>("parts");
        QTest::addColumn<bool>("givesAway"); // the window's focus chain runs on into the next window
        QTest::addColumn<QString>("failure"); // how the failure starts; empty: it comes round
        QTest::newRow("boxes") << QStringList{"box", "box", "box"} << false << "";
        QTest::newRow("from a grid to the boxes and back") << QStringList{"grid", "box", "box"} << false << "";
        QTest::newRow("a grid between boxes") << QStringList{"box", "grid", "box"} << false << "";
        QTest::newRow("a grid alone") << QStringList{"grid"} << false << "";
        QTest::newRow("a box Tab does not leave") << QStringList{"box", "keeps", "box"} << false
                                                  << "Tab leaves keeps";
        QTest::newRow("a rule that takes the focus back") << QStringList{"box", "back", "box"} << false
                                                         << "Tab leaves back";
        QTest::newRow("a rule that throws the focus back to the start")
            << QStringList{"box", "throws", "last"} << false << "Tab never reaches last";
        QTest::newRow("a grid that goes round") << QStringList{"box", "round", "box"} << false
                                                << "Tab never came back";
        // A walk that ended as soon as the focus stood on its start again
        // ended in the grid after one Tab, short of the trap.
        QTest::newRow("a trap behind the grid the walk starts in")
            << QStringList{"grid", "box", "back", "box"} << false << "Tab leaves back";
        QTest::newRow("a box Tab does not leave, behind the grid the walk starts in")
            << QStringList{"grid", "keeps"} << false << "Tab leaves keeps";
        QTest::newRow("a window that gives the focus away") << QStringList{"box", "grid", "box"} << true
                                                           << "Tab from box (QLineEdit) gives the focus to";
    }

    void walkRound()
    {
        QFETCH(QStringList, parts);
        QFETCH(bool, givesAway);
        QFETCH(QString, failure);
        Frame f(parts, givesAway);
        f.top.show();
        QVERIFY(QTest::qWaitForWindowActive(&f.top));
        f.first->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), f.first);
        const QString verdict = tabRound(f.form, 60);
        if (failure.isEmpty())
            QCOMPARE(verdict, QString());
        else
            QVERIFY2(verdict.startsWith(failure), qPrintable(verdict));
    }
};

QTEST_MAIN(TestPassThrough)
#include "tst_pass_through.moc"
