/*
 * Qt Test case that opens each kind of BoxMessages box (information, error and a yes/no question)
 * and answers it through ModalAnswer. It checks that the caption is the expected one and that the
 * box is at least as wide as the caption in the system title font, plus room for the caption
 * buttons.
 */
#include "modalanswer.h"
#include "platform/widgets/boxmessages.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMessageBox>
#include <QStyle>
#include <QtTest>

#include <functional>

// Message boxes as the user sees them.
class TestBoxMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window system draws the caption in its title font beside the
    // caption buttons: a short message still gets a box wide enough for the
    // whole caption.
    void boxIsAsWideAsItsCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<std::function<void(Messages &)>>("ask");
        QTest::newRow("information") << "Administración de Proyectos"
                                     << std::function<void(Messages &)>([](Messages &m) { m.information("Hecho."); });
        QTest::newRow("error") << "Administración de Proyectos"
                               << std::function<void(Messages &)>([](Messages &m) { m.error("No."); });
        QTest::newRow("question") << "Confirmación"
                                  << std::function<void(Messages &)>([](Messages &m) { m.askYesNo("¿Sí?"); });
    }

    void boxIsAsWideAsItsCaption()
    {
        QFETCH(QString, caption);
        QFETCH(std::function<void(Messages &)>, ask);
        BoxMessages messages;
        QString shownCaption;
        int width = 0;
        int needed = 0;
        ModalAnswer<QMessageBox> answer([&](QMessageBox &box) {
            shownCaption = box.windowTitle();
            width = box.width();
            // The needed width is the caption's advance in the title font plus three title-bar
            // heights. The three heights are the allowance for the caption buttons.
            needed = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).horizontalAdvance(caption)
                     + 3 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
            // Closing with No lets the ask call return, and also answers the question row.
            box.done(QMessageBox::No);
        });
        // The box is measured and closed by the answer inside this call.
        ask(messages);
        QVERIFY(answer.shown);
        QCOMPARE(shownCaption, caption);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(TestBoxMessages)
#include "tst_boxmessages.moc"
