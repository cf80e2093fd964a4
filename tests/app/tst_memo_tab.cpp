#include "platform/widgets/focustracker.h"
#include "queries/consultacrm.h"
#include "ui_consultacrm.h"

#include "datafixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// Tab and Shift+Tab leave every memo of the program, as they leave any other
// box: no memo takes a tab character, so passing through a comment never
// changes it. The program's focus watch (made by every window) does it.
class TestMemoTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { FocusTracker::instance(); }

    void tabLeavesEveryKindOfMemo_data()
    {
        QTest::addColumn<bool>("rich");
        QTest::newRow("plain text") << false;
        QTest::newRow("rich text") << true;
    }
    void tabLeavesEveryKindOfMemo()
    {
        QFETCH(bool, rich);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QLineEdit;
        QWidget *memo = rich ? static_cast<QWidget *>(new QTextEdit) : static_cast<QWidget *>(new QPlainTextEdit);
        auto *after = new QLineEdit;
        for (QWidget *w : {static_cast<QWidget *>(before), memo, static_cast<QWidget *>(after)})
            layout->addWidget(w);
        const auto text = [memo, rich] {
            return rich ? static_cast<QTextEdit *>(memo)->toPlainText() : static_cast<QPlainTextEdit *>(memo)->toPlainText();
        };
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(memo, QStringLiteral("nota"));
        QTest::keyClick(memo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(after));
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(memo, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(before));
        QCOMPARE(text(), QStringLiteral("nota"));
    }

    // The CRM's stored note passed through with Tab: its comment as it was,
    // nothing to save, nothing asked when the window closes.
    void tabThroughAStoredCommentChangesNothing()
    {
        DataFixture fx(TestDatabase::Content::Demo);
        session().UsrCodigo = QStringLiteral("ADMIN");
        TFConsultaCRM w;
        w.FormActivate();
        for (QComboBox *list : {w.ui().cbCliente, w.ui().cbProyecto})
            list->setCurrentIndex(-1);
        w.btnBuscarClick();
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QPlainTextEdit *memo = w.ui().DBMemoComentario;
        const QString comment = memo->toPlainText();
        memo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(memo, Qt::Key_Tab);
        QVERIFY(!memo->hasFocus());
        QCOMPARE(memo->toPlainText(), comment);
        QVERIFY(!w.hasChanges());
        QVERIFY(w.close());
        QVERIFY(fx.messages->shown.isEmpty());
    }
};

QTEST_MAIN(TestMemoTab)
#include "tst_memo_tab.moc"
