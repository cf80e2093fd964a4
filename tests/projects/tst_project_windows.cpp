#include "projects/procotizacionesdimensiones.h"
#include "projects/promultifuncion.h"
#include "ui_procotizacionesdimensiones.h"
#include "ui_promultifuncion.h"

#include "datafixture.h"
#include "platform/clock.h"

#include <QtTest>

#include <memory>

// The phase board and the quotation window on the demo company, driven as
// a user would drive them.
class TestProjectWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    ScriptedMessages *messages = nullptr;

    QVariant scalar(const QString &sql) { return fx->scalar(sql); }

private Q_SLOTS:
    void init()
    {
        // The demo's working day is the day it is loaded: today at 10:00.
        Clock::setFixed(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
        fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo);
        messages = fx->messages;
        Session &s = session();
        s.UsrCodigo = QStringLiteral("ADMIN");
        s.CiaItbis = 18;
        s.LocIndNcf = true;
        s.MonCodigo = QStringLiteral("RD");
    }

    void cleanup()
    {
        fx.reset();
        Clock::setFixed(QDateTime());
    }

    void boardListsTodayColouredAndStartsAPhase()
    {
        TFpromultifuncion board;
        board.FormActivate(); // the first activation searches
        StringGrid *grid = board.ui().Grid;
        QCOMPARE(board.rows().size(), 5);
        QCOMPARE(grid->cell(4, 1), QStringLiteral("3:  Puertas y ventanas oficina Díaz"));
        const QList<QColor> expected = {QColor(0, 255, 0), QColor(255, 0, 0), QColor(128, 0, 128),
                                        QColor(128, 0, 128), QColor(0, 255, 0)};
        for (int r = 0; r < 5; ++r)
            QCOMPARE(grid->rowBackground(r), expected[r]);
        QVERIFY(grid->isColumnHidden(9));

        // Double click on the billable installation, answering Yes.
        messages->answer(true);
        grid->setCurrentCell(4, 0);
        board.GridDblClick();
        QCOMPARE(grid->cell(7, 4), QStringLiteral("Iniciado"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from prefacturas where prf_orden = '3'")).toInt(), 1);

        // The scanner: project 3's delivery phase starts without the question.
        messages->shown.clear();
        board.ui().editorden->setText(QStringLiteral("3"));
        board.editordenExit();
        QVERIFY(board.ui().editorden->text().isEmpty());
        QCOMPARE(scalar(QStringLiteral("select codigo_status_fase from projecto_fase where codigo_projecto = 3"
                                       " and codigo_fase = 8 and codigo_localidad = '01'"))
                     .toInt(),
                 2);
        QVERIFY(!messages->texts().contains(QStringLiteral("Desea iniciar esta fase ?")));
    }

    void quotationPricedAndSaved()
    {
        TFProCotizacionesDimensiones w;
        w.FormActivate();
        Ui::TFProCotizacionesDimensiones &u = w.ui();
        u.editTdo_codigo->setText(QStringLiteral("COT"));
        u.editclt_codigo->setText(QStringLiteral("1"));
        w.editclt_codigoExit();
        QCOMPARE(u.editclt_nombres->text(), QStringLiteral("María Rodríguez Peña"));
        u.editclt_nombres->setText(QStringLiteral("María R. Peña"));
        w.FormActivate(); // coming back keeps what the user typed
        QCOMPARE(u.editclt_nombres->text(), QStringLiteral("María R. Peña"));
        u.editmon_codigo->setText(QStringLiteral("RD"));
        u.editmon_tasa->setText(QStringLiteral("1.00"));

        StringGrid *g = u.sgDetalle;
        g->setCurrentCell(0, 0);
        g->setCell(0, 0, QStringLiteral("AL-001"));
        g->setCurrentCell(0, 6);
        QCOMPARE(g->cell(1, 0), QStringLiteral("Perfil de aluminio blanco 1x2 (20 pies)"));
        g->setCell(6, 0, QStringLiteral("3"));
        g->setCurrentCell(0, 7);
        g->setCell(7, 0, QStringLiteral("1,850.50"));
        g->setCurrentCell(0, 0);
        QCOMPARE(g->cell(8, 0), QStringLiteral("5,551.50"));
        QCOMPARE(u.totalImpuesto->text(), QStringLiteral("999.27"));
        QCOMPARE(u.totalNeto->text(), QStringLiteral("6,550.77"));

        w.btnGrabarClick();
        QCOMPARE(messages->shown.last().text, QStringLiteral("Proceso terminado satisfactoriamente."));
        const int number = u.editcot_codigo->text().toInt();
        QVERIFY(number > 0);
        QCOMPARE(scalar(QStringLiteral("select cot_neto from cotizaciones where tdo_codigo = 'COT' and cot_codigo = %1")
                            .arg(number))
                     .toDouble(),
                 6550.77);
        QCOMPARE(scalar(QStringLiteral("select clt_nombres from cotizaciones where cot_codigo = %1").arg(number))
                     .toString(),
                 QStringLiteral("María R. Peña"));

        // Loaded again it is closed: saving is off.
        w.btnLimpiarClick();
        u.editTdo_codigo->setText(QStringLiteral("COT"));
        u.editcot_codigo->setText(QString::number(number));
        w.editcot_codigoExit();
        QVERIFY(!u.btnGrabar->isEnabled());
        QVERIFY(messages->texts().contains(QStringLiteral("Esta cotización está Cerrada.")));
        QCOMPARE(g->cell(0, 0), QStringLiteral("AL-001"));
        QCOMPARE(g->rowCount(), 2); // the lines and one empty row
    }
};

QTEST_MAIN(TestProjectWindows)
#include "tst_project_windows.moc"
