#include "app/messagehook.h"
#include "app/ventanas.h"
#include "datafixture.h"
#include "mdiframe.h"
#include "modalanswer.h"

#include "masterdata/defclientes.h"
#include "masterdata/defmaestro.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/navigator.h"
#include "projects/defprojectos.h"
#include "projects/project_editor.h"
#include "services/prorequisicionmercancia.h"
#include "services/prosolicitudservicio.h"
#include "services/service_request.h"
#include "ui_defclientes.h"
#include "ui_defprojectos.h"
#include "ui_prorequisicionmercancia.h"
#include "ui_prosolicitudservicio.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolButton>
#include <QtTest>

#include <memory>

// What the clerk typed is what is stored, whatever ends the typing: the
// navigator's ✓ clicked on a cell or a box still being typed in, "Sí" to
// the question of a window closed with Ctrl+F4, a refusal caught by the
// save. The demo company's windows driven as a clerk drives them: real
// focus, real keys, real message boxes answered with the keyboard.
class TestTypingEnds : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    std::unique_ptr<MdiFrame> marco;
    std::unique_ptr<MessageHook> hook; // Ctrl+F4

    // The windows of the menu in a frame of their own, the message boxes
    // shown as the clerk sees them.
    template <class W = QWidget>
    W *open(const QString &className)
    {
        marco = std::make_unique<MdiFrame>(registerWindows, QSize(1280, 900));
        hook = std::make_unique<MessageHook>();
        qApp->installEventFilter(hook.get());
        Messages::install(std::make_unique<BoxMessages>());
        if (!QTest::qWaitForWindowActive(&marco->frame))
            qWarning("the frame did not become active");
        return qobject_cast<W *>(AbreForma(className));
    }

    // Types over what the box holds, as the clerk does: the focus in it, its
    // text selected, the keys.
    static void typeOver(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    // Types into a grid's cell: the first key opens it, the others go to its editor.
    static void typeIntoCell(DataGrid *grid, int row, const QString &field, const QString &text)
    {
        grid->setFocus(Qt::TabFocusReason);
        grid->setCurrentIndex(grid->model()->index(row, grid->datasetModel()->columnOf(field)));
        QTest::keyClicks(grid, text.left(1));
        QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    }
    static void ctrlF4() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4, Qt::ControlModifier); }
    void clickPost() { QTest::mouseClick(marco->nav.button(Navigator::Post), Qt::LeftButton); }

    // Finds the request with "Buscar" as the clerk does: the type as it is,
    // the number typed, Tab.
    static void searchRequest(TFProSolicitudServicio *w, int numero)
    {
        w->btnBuscarClick();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        typeOver(w->ui().editcodigo, QString::number(numero));
        QTest::keyClick(w->ui().editcodigo, Qt::Key_Tab);
        QCOMPARE(w->editor().solicitud().integer(QStringLiteral("numero_solicitud_servicio")), numero);
    }
    QStringList request43() const
    {
        return fx->rows(QStringLiteral("select hora_inicio, hora_fin, cantidad_estimada from solicitud_servicio"
                                       " where codigo_compania = '01' and codigo_localidad = '01'"
                                       " and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 43"));
    }
    QStringList firstPhaseOfProject1() const
    {
        return fx->rows(QStringLiteral("select hora_inicio_estimada, hora_fin_estimada from projecto_fase"
                                       " where codigo_compania = '01' and codigo_localidad = '01'"
                                       " and codigo_projecto = 1 order by codigo_fase"))
            .mid(0, 1);
    }

private Q_SLOTS:
    void init()
    {
        fx = demoWorkday();
        session().UsrAdministrador = true;
    }
    void cleanup()
    {
        if (hook)
            qApp->removeEventFilter(hook.get());
        hook.reset();
        marco.reset();
        fx.reset();
    }

    // "Tipos de Recursos": a description typed over row 1 and ✓ clicked,
    // the cell never left: stored.
    void postingACellOfAMasterTableStillBeingTyped()
    {
        auto *w = open<TFdefMaestro>(QStringLiteral("TFdefTiposRecursos"));
        QVERIFY(w);
        typeIntoCell(w->DBAdvGrid1(), 0, QStringLiteral("descripcion"), QStringLiteral("Tecnico Uno"));
        QVERIFY(marco->nav.button(Navigator::Post)->isEnabled());
        KeyAnswers answers;
        clickPost();
        QCOMPARE(fx->rows(QStringLiteral("select descripcion from tipo_recurso where codigo_compania = '01'"
                                         " order by codigo_tipo_recurso"))
                     .value(0),
                 QStringLiteral("Tecnico Uno"));
        ctrlF4();
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(answers.texts, QStringList());
    }

    // "Administración de Projectos", project 1's first phase: an hour typed
    // over "Hora Inicio" and ✓ clicked is stored; "25:00" over "Hora Fin" is
    // refused by ✓ once, the cell open with the text selected, so that the
    // next hour typed replaces it; nothing of it is stored.
    void postingAPhaseCellStillBeingTyped()
    {
        auto *w = open<TFdefprojectos>(QStringLiteral("TFAdministracionProjectos"));
        QVERIFY(w);
        KeyAnswers answers;
        QVERIFY(w->editor().findProject(1));
        DataGrid *fases = w->ui().dbgFases;
        const QStringList before = firstPhaseOfProject1();
        typeIntoCell(fases, 0, QStringLiteral("hora_inicio_estimada"), QStringLiteral("14:30"));
        clickPost();
        QCOMPARE(answers.texts, QStringList());
        QCOMPARE(firstPhaseOfProject1().value(0).section(u'|', 0, 0), QStringLiteral("14:30"));

        typeIntoCell(fases, 0, QStringLiteral("hora_fin_estimada"), QStringLiteral("25:00"));
        clickPost();
        QCOMPARE(answers.texts, QStringList{QStringLiteral("La hora 25:00 no es válida.")});
        QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
        auto *cell = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(fases->isAncestorOf(cell));
        QCOMPARE(cell->text(), QStringLiteral("25:00"));
        QCOMPARE(cell->selectedText(), QStringLiteral("25:00"));
        QCOMPARE(firstPhaseOfProject1().value(0).section(u'|', 1, 1), before.value(0).section(u'|', 1, 1));
        QTest::keyClicks(cell, QStringLiteral("18:00"));
        clickPost();
        QCOMPARE(firstPhaseOfProject1().value(0), QStringLiteral("14:30|18:00"));
        w->ui().DBEdit2->setFocus(Qt::MouseFocusReason);
        fases->setFocus(Qt::MouseFocusReason);
        QTest::qWait(50);
        QCOMPARE(answers.texts, QStringList{QStringLiteral("La hora 25:00 no es válida.")});
    }

    // "Administracion de Servicios", SS 43 (20/03/2025 09:00 to 11:30, 2.5
    // hours): an hour typed over "Hora Inicio", the window closed with
    // Ctrl+F4 and "Sí": the hours are counted from what was typed before the
    // request is saved.
    void closingWithSiCountsTheHoursTyped()
    {
        auto *w = open<TFProSolicitudServicio>(QStringLiteral("TFProAdministracionServicios"));
        QVERIFY(w);
        searchRequest(w, 43);
        typeOver(w->ui().DBEdit5, QStringLiteral("10:00"));
        KeyAnswers answers({QMessageBox::Yes});
        ctrlF4();
        QCOMPARE(answers.texts, QStringList{QStringLiteral("¿Desea guardar los cambios?")});
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(request43(), QStringList{QStringLiteral("10:00|11:30|1.5")});
    }

    // The same request, "25:00" typed over "Hora Fin", Ctrl+F4: the question
    // is asked (the text is not dropped unseen), and "Sí" refuses it once and
    // keeps the window, the text selected and the focus in the box; the hour
    // typed next replaces it, and the next close saves that.
    void closingWithSiOnARefusedHourKeepsTheWindow()
    {
        auto *w = open<TFProSolicitudServicio>(QStringLiteral("TFProAdministracionServicios"));
        QVERIFY(w);
        searchRequest(w, 43);
        QLineEdit *horaFin = w->ui().DBEdit6;
        typeOver(horaFin, QStringLiteral("25:00"));
        KeyAnswers answers({QMessageBox::Yes, QMessageBox::Ok, QMessageBox::Yes});
        ctrlF4();
        QCOMPARE(answers.texts, (QStringList{QStringLiteral("¿Desea guardar los cambios?"),
                                             QStringLiteral("La hora 25:00 no es válida.")}));
        QCOMPARE(Forms::openWindows().size(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), horaFin);
        QCOMPARE(horaFin->text(), QStringLiteral("25:00"));
        QCOMPARE(horaFin->selectedText(), QStringLiteral("25:00"));
        QCOMPARE(request43(), QStringList{QStringLiteral("09:00|11:30|2.5")});
        QTest::keyClicks(horaFin, QStringLiteral("12:00"));
        QCOMPARE(horaFin->text(), QStringLiteral("12:00"));
        ctrlF4();
        QCOMPARE(answers.texts.size(), 3);
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(request43(), QStringList{QStringLiteral("09:00|12:00|3")});
    }

    // "Requisición de Materiales", RM 2 (project 3 of client 1): project 20
    // typed, the cursor still in its box, Ctrl+F4 and "Sí": saved with
    // project 20's client, 2.
    void closingWithSiTakesTheProjectsClient()
    {
        auto *w = open<TFProRequisicionMercancia>(QStringLiteral("TFProRequisicionMercancia"));
        QVERIFY(w);
        Ui::TFProRequisicionMercancia &u = w->ui();
        typeOver(u.editTdo_codigo, QStringLiteral("RM"));
        QTest::keyClick(u.editTdo_codigo, Qt::Key_Tab);
        typeOver(u.editrem_codigo, QStringLiteral("2"));
        QTest::keyClick(u.editrem_codigo, Qt::Key_Tab);
        QCOMPARE(u.editcodigo_cliente->text(), QStringLiteral("1"));
        typeOver(u.editcodigo_projecto, QStringLiteral("20"));
        KeyAnswers answers({QMessageBox::Yes});
        ctrlF4();
        QCOMPARE(answers.texts, (QStringList{QStringLiteral("¿Desea guardar los cambios?"),
                                             QStringLiteral("Proceso terminado satisfactoriamente.")}));
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(fx->rows(QStringLiteral("select codigo_proyecto, codigo_cliente from requisicion_mercancia"
                                         " where cia_codigo = '01' and loc_codigo = '01' and tdo_codigo = 'RM'"
                                         " and rem_codigo = 2")),
                 QStringList{QStringLiteral("20|2")});
    }

    // "Creación de Projectos": a new project's client typed, Ctrl+F4 and
    // "Sí": the client's checks ask about its pending invoices and its open
    // projects before the project is saved with it.
    void closingWithSiRunsTheClientChecks()
    {
        auto *w = open<TFdefprojectos>(QStringLiteral("TFdefprojectos"));
        QVERIFY(w);
        const int projects = fx->scalar(QStringLiteral("select count(*) from projecto")).toInt();
        typeOver(w->ui().DBEdit2, QStringLiteral("Ventanas del segundo piso"));
        typeOver(w->ui().editclt_codigo, QStringLiteral("1"));
        KeyAnswers answers({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Yes});
        ctrlF4();
        QCOMPARE(answers.texts.mid(0, 3), (QStringList{QStringLiteral("¿Desea guardar los cambios?"),
                                                       ProjectEditorText::FacturasPendientes,
                                                       ProjectEditorText::ProjectosPendientes}));
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(fx->scalar(QStringLiteral("select count(*) from projecto")).toInt(), projects + 1);
        QCOMPARE(fx->rows(QStringLiteral("select codigo_cliente from projecto where descripcion = 'Ventanas del segundo piso'")),
                 QStringList{QStringLiteral("1")});
    }

    // "Clientes": a location that does not exist is told once, and the focus
    // stays in its box, the code selected for correction; left again as it
    // is, the clerk goes on to "Provincia" without another word.
    void anUnknownLocationKeepsTheFocus()
    {
        auto *w = open<TFdefClientes>(QStringLiteral("TFdefClientes"));
        QVERIFY(w);
        QVERIFY(w->maestro().posicionaEn(QStringLiteral("1")));
        Ui::FDefClientes &u = w->ui();
        u.PageControl1->setCurrentIndex(0);
        typeOver(u.dbloc_codigo, QStringLiteral("99"));
        KeyAnswers answers;
        QTest::keyClick(u.dbloc_codigo, Qt::Key_Tab);
        QCOMPARE(answers.texts, QStringList{QStringLiteral("Localidad no encontrada. Por favor verifique.")});
        QTRY_COMPARE(QApplication::focusWidget(), u.dbloc_codigo);
        QCOMPARE(u.dbloc_codigo->selectedText(), QStringLiteral("99"));
        QTest::keyClick(u.dbloc_codigo, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), u.dbpro_codigo);
        QCOMPARE(answers.texts.size(), 1);
        w->maestro().tblclientes().cancel();
    }
};

QTEST_MAIN(TestTypingEnds)
#include "tst_typing_ends.moc"
