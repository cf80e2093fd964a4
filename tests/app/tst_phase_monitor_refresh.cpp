#include "app/messagehook.h"
#include "app/ventanas.h"
#include "queries/conmonitoreofases.h"
#include "ui_conmonitoreofases.h"

#include "datafixture.h"
#include "mdiframe.h"
#include "platform/clock.h"

#include <QDialog>
#include <QtTest>

#include <memory>

// The phase monitor opened as the menu opens it, refreshed by the main
// window's message hook every three minutes of the hour.
class TestPhaseMonitorRefresh : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    std::unique_ptr<MdiFrame> frame;
    std::unique_ptr<MessageHook> hook;

    static QDateTime at(int minute) { return QDateTime(QDate::currentDate(), QTime(10, minute, 30)); }

    // Any event through the application, as the message loop delivers them.
    static void nudge()
    {
        QEvent event(QEvent::User);
        QCoreApplication::sendEvent(qApp, &event);
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<DataFixture>(at(0), TestDatabase::Content::Demo);
        session().UsrCodigo = QStringLiteral("ADMIN");
        frame = std::make_unique<MdiFrame>(registerWindows);
        hook = std::make_unique<MessageHook>();
        qApp->installEventFilter(hook.get());
    }

    void cleanup()
    {
        qApp->removeEventFilter(hook.get());
        hook.reset();
        frame.reset();
        fx.reset();
    }

    void refreshEveryThreeMinutesOfTheHour_data()
    {
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("minute");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("58 then 01") << 58 << 1 << true;
        QTest::newRow("58 then 00") << 58 << 0 << false;
        QTest::newRow("10 then 13") << 10 << 13 << true;
        QTest::newRow("10 then 12") << 10 << 12 << false;
    }

    void refreshEveryThreeMinutesOfTheHour()
    {
        QFETCH(int, last);
        QFETCH(int, minute);
        QFETCH(bool, refreshed);
        auto *monitor = qobject_cast<TFConMonitoreoFases *>(AbreForma(QStringLiteral("TFConMonitoreoFases")));
        QVERIFY(monitor);
        QCOMPARE(monitor->rows().size(), 5); // opening searched: no search yet
        fx->exec(QStringLiteral("update projecto_fase set codigo_status_fase = 5 where codigo_compania = '01'"
                                " and codigo_projecto = 3 and codigo_fase = 2"));
        session().MinutoRefresco = last;
        Clock::setFixed(at(minute));
        nudge();
        QCOMPARE(monitor->ui().edithora->text(), QStringLiteral("10:%1:30").arg(minute, 2, 10, QLatin1Char('0')));
        QCOMPARE(monitor->rows().size(), refreshed ? 4 : 5);
        QCOMPARE(session().MinutoRefresco, refreshed ? minute : last);
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void refreshWaitsForAnOpenDialog()
    {
        auto *monitor = qobject_cast<TFConMonitoreoFases *>(AbreForma(QStringLiteral("TFConMonitoreoFases")));
        fx->exec(QStringLiteral("update projecto_fase set codigo_status_fase = 5 where codigo_compania = '01'"
                                " and codigo_projecto = 3 and codigo_fase = 2"));
        QDialog dialog;
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        QVERIFY(QApplication::activeModalWidget());
        Clock::setFixed(at(5));
        nudge();
        QCOMPARE(monitor->rows().size(), 5);
        dialog.close();
        nudge();
        QCOMPARE(monitor->rows().size(), 4);
    }

    // Left alone on a wall screen, nothing reaches the hook but its own tick.
    void idleMonitorKeepsItsClockAndRefresh()
    {
        qApp->removeEventFilter(hook.get());
        auto *monitor = qobject_cast<TFConMonitoreoFases *>(AbreForma(QStringLiteral("TFConMonitoreoFases")));
        fx->exec(QStringLiteral("update projecto_fase set codigo_status_fase = 5 where codigo_compania = '01'"
                                " and codigo_projecto = 3 and codigo_fase = 2"));
        session().MinutoRefresco = 58;
        Clock::setFixed(at(1));
        QTRY_COMPARE_WITH_TIMEOUT(monitor->rows().size(), 4, 3000);
        QCOMPARE(monitor->ui().edithora->text(), QStringLiteral("10:01:30"));
        QCOMPARE(session().MinutoRefresco, 1);
    }

    // The clock's refresh while the clerk is still typing a date says
    // nothing and leaves the list, the selected phase and the box alone.
    void refreshLeavesAHalfTypedDateAlone()
    {
        auto *monitor = qobject_cast<TFConMonitoreoFases *>(AbreForma(QStringLiteral("TFConMonitoreoFases")));
        monitor->ui().Grid->setCurrentCell(2, 0);
        QLineEdit *desde = monitor->ui().editfecha_iniciod;
        desde->setText(QStringLiteral("14/12/202"));
        Clock::setFixed(at(5));
        nudge();
        QCOMPARE(session().MinutoRefresco, 5);
        QVERIFY(fx->messages->shown.isEmpty());
        QCOMPARE(monitor->rows().size(), 5);
        QCOMPARE(monitor->ui().Grid->currentRow(), 2);
        QCOMPARE(desde->text(), QStringLiteral("14/12/202"));
    }

    // A refresh falls due while a technician's monitor is opening: the
    // window's own first search comes first, with its locked resource and
    // its dates filled, and lists only that resource's phases.
    void theOpeningSearchComesBeforeAnyRefresh()
    {
        session().RecursoUsuario = 3;
        Clock::setFixed(at(7)); // three minutes past the last refresh (none yet)
        auto *monitor = qobject_cast<TFConMonitoreoFases *>(AbreForma(QStringLiteral("TFConMonitoreoFases")));
        QVERIFY(monitor);
        nudge();
        QCOMPARE(monitor->ui().editcodigo_recurso->text(), QStringLiteral("3"));
        QCOMPARE(session().MinutoRefresco, 7);
        QCOMPARE(monitor->rows().size(), 3);
        for (const PhaseBoardRow &row : monitor->rows().toVector())
            QCOMPARE(row.descripcionRecurso, QStringLiteral("Ramón Santana"));
        QVERIFY(fx->messages->shown.isEmpty());
        session().RecursoUsuario = 0;
    }

    void closingStopsTheRefresh()
    {
        AbreForma(QStringLiteral("TFConMonitoreoFases"));
        MdiFrame::cierra();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(session().FormaActiva.isEmpty());
        QCOMPARE(session().MinutoRefresco, 0);
        Clock::setFixed(at(30));
        nudge(); // nothing left to refresh
        QCOMPARE(session().MinutoRefresco, 0);
    }
};

QTEST_MAIN(TestPhaseMonitorRefresh)
#include "tst_phase_monitor_refresh.moc"
