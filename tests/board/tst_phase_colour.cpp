/*
 * Checks phaseColour, which colours one planned phase from its plan, a moment and a rule (board or
 * monitor). It also checks chainsNext, which decides whether the next list row is chained to the
 * one before it. Every plan starts at 08:00 on 13/12/2026, and every moment falls on that day, so
 * only the end, the status and the clock vary between cases.
 */
#include "board/phase_colour.h"

#include <QTest>

// Registering the enums lets them serve as QTest data columns and QTEST values.
Q_DECLARE_METATYPE(PhaseColour)
Q_DECLARE_METATYPE(ColourRule)

class TestPhaseColour : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void colour_data();
    void colour();
    void chainOfOverdueRows();
};

void TestPhaseColour::colour_data()
{
    const QDate today(2026, 12, 13);
    QTest::addColumn<QDate>("fin");
    QTest::addColumn<QString>("horaFin");
    QTest::addColumn<int>("status");
    QTest::addColumn<ColourRule>("rule");
    QTest::addColumn<QString>("now");
    QTest::addColumn<PhaseColour>("expected");
    const auto board = ColourRule::Board;
    const auto monitor = ColourRule::Monitor;
    // Planned today 08:00 to 12:00.
    QTest::newRow("before the start") << today << "12:00" << 1 << board << "07:30" << PhaseColour::Lime;
    QTest::newRow("half left") << today << "12:00" << 2 << board << "10:00" << PhaseColour::Lime;
    QTest::newRow("a quarter left") << today << "12:00" << 2 << board << "11:00" << PhaseColour::Lime;
    // 08:00 to 12:00 is 240 minutes. At 11:24, 36 are left, which is exactly 15 percent and
    // yellow. At 11:23, 37 are left, 15.4 percent, and lime.
    QTest::newRow("exactly 15 percent left") << today << "12:00" << 2 << board << "11:24" << PhaseColour::Yellow;
    QTest::newRow("a minute more than 15 percent") << today << "12:00" << 2 << board << "11:23"
                                                   << PhaseColour::Lime;
    // Planned to 10:24 (2.4 hours): at 10:03 21 minutes of 144 are left, 14.6 percent.
    QTest::newRow("a fraction of an hour, under 15 percent left")
        << today << "10:24" << 2 << board << "10:03" << PhaseColour::Yellow;
    QTest::newRow("12.5 percent left") << today << "12:00" << 2 << board << "11:30" << PhaseColour::Yellow;
    QTest::newRow("at the end hour") << today << "12:00" << 2 << board << "12:00" << PhaseColour::Yellow;
    QTest::newRow("past the end hour") << today << "12:00" << 2 << board << "12:01" << PhaseColour::Red;
    // The test expects red here: the clock is past the end hour even though the end date is the
    // next day.
    QTest::newRow("ends tomorrow at 10:00, today at 10:01")
        << today.addDays(1) << "10:00" << 1 << board << "10:01" << PhaseColour::Red;
    QTest::newRow("ended yesterday") << today.addDays(-1) << "23:00" << 2 << board << "06:00" << PhaseColour::Red;
    // Stopped is status 3. The two rules disagree on an overdue stopped phase.
    QTest::newRow("stopped, overdue: lime on the board") << today << "12:00" << 3 << board << "15:00"
                                                         << PhaseColour::Lime;
    QTest::newRow("stopped, overdue: red on the monitor") << today << "12:00" << 3 << monitor << "15:00"
                                                          << PhaseColour::Red;
    // Status 4 is finished, and the monitor shows it blue although its end hour is still ahead.
    QTest::newRow("finished: blue on the monitor") << today << "12:00" << 4 << monitor << "10:00"
                                                   << PhaseColour::Blue;
}

void TestPhaseColour::colour()
{
    QFETCH(QDate, fin);
    QFETCH(QString, horaFin);
    QFETCH(int, status);
    QFETCH(ColourRule, rule);
    QFETCH(QString, now);
    PhasePlan plan;
    plan.fechaInicio = QDate(2026, 12, 13);
    plan.fechaFin = fin;
    plan.horaInicio = QStringLiteral("08:00");
    plan.horaFin = horaFin;
    plan.status = status;
    // The now text is read as hh:mm, so every case must give two-digit hours.
    const QDateTime moment(QDate(2026, 12, 13), QTime::fromString(now, QStringLiteral("hh:mm")));
    QTEST(phaseColour(plan, moment, rule), "expected");
}

void TestPhaseColour::chainOfOverdueRows()
{
    // Three overdue rows of one project at the top of the list.
    const QDateTime moment(QDate(2026, 12, 13), QTime(15, 0));
    PhasePlan plan;
    plan.horaInicio = QStringLiteral("08:00");
    plan.horaFin = QStringLiteral("12:00");
    plan.status = 2;
    QList<PhaseColour> colours;
    bool chained = false;
    // Each row's chained flag is what chainsNext said for the row before, always with project 77
    // and status 2. Only the third row comes out purple.
    for (int row = 0; row < 3; ++row) {
        plan.chained = chained;
        colours << phaseColour(plan, moment, ColourRule::Board);
        chained = chainsNext(row, 77, plan.status, 77, ColourRule::Board);
    }
    QCOMPARE(colours, (QList<PhaseColour>{PhaseColour::Red, PhaseColour::Red, PhaseColour::Purple}));
    // A row of another project never chains. After a finished row, only the board rule chains.
    QVERIFY(!chainsNext(1, 77, 2, 78, ColourRule::Board));     // another project
    QVERIFY(!chainsNext(1, 77, 4, 77, ColourRule::Monitor));   // after a finished row
    QVERIFY(chainsNext(1, 77, 4, 77, ColourRule::Board));
    // Blank dates and hours read as now: nothing elapsed.
    QCOMPARE(phaseColour(PhasePlan{}, moment, ColourRule::Board), PhaseColour::Lime);
}

QTEST_APPLESS_MAIN(TestPhaseColour)
#include "tst_phase_colour.moc"
