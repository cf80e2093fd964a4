#include "data/session.h"
#include "datafixture.h"
#include "mdiframe.h"
#include "masterdata/defclientes.h"
#include "platform/report/preview/reportjob.h"
#include "invoices/framefacturaspendientes.h"
#include "platform/widgets/boxmessages.h"
#include "platform/widgets/datagrid.h"
#include "platform/widgets/leavenotice.h"
#include "projects/defprojectos.h"
#include "ui_defprojectos.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>
#include <QTableView>
#include <QtTest>

#include <memory>

// The project windows as a user meets them.
class TestDefProjectos : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // The window shown on project 1, as the clerk opens it.
    bool showsProject1(TFdefprojectos &w)
    {
        fx->messages->answer(true); // project 1's client has a pending invoice: go on
        if (!w.editor().findProject(1))
            return false;
        w.resize(1000, 700);
        w.show();
        return QTest::qWaitForWindowActive(&w);
    }

    // Creación de Projectos, opened from the menu by an administrator in a
    // frame that registers it.
    static void registra() { Forms::registerForm<TFdefprojectos>(); }
    static TFdefprojectos *abreEn(MdiFrame &marco)
    {
        session().UsrAdministrador = true;
        return QTest::qWaitForWindowActive(&marco.frame) ? AbreForma<TFdefprojectos>() : nullptr;
    }

    // Quotation 5 of the demo (client 1's), closed or open.
    void closeQuotation5(bool closed)
    {
        fx->exec(QStringLiteral("update cotizaciones set cot_ind_cerrada = ? where cia_codigo = '01'"
                                " and loc_codigo = '01' and tdo_codigo = 'COT' and cot_codigo = 5"),
                 {closed ? QStringLiteral("S") : QStringLiteral("N")});
    }
    // Quotation 5, closed or open, in no project.
    void quotation5InNoProject(bool closed)
    {
        closeQuotation5(closed);
        fx->exec("delete from proyecto_cotizacion where codigo_tipo_documento = 'COT' and numero_documento = 5");
        fx->exec("update projecto set codigo_tipo_documento = null, numero_documento = null"
                 " where codigo_tipo_documento = 'COT' and numero_documento = 5");
    }

    static void typeAndKeep(QLineEdit *box, const QString &text)
    {
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // The questions asked in real message boxes, answered as the clerk does
    // with keys: Yes with its letter, No with Enter (the default). Each one
    // is noted with what `meanwhile` read while it was open.
    struct KeyedAnswers
    {
        QList<bool> answers;
        std::function<QString()> meanwhile;
        QStringList asked;
        QTimer timer;
        QPointer<QMessageBox> last;

        KeyedAnswers(QList<bool> yes, std::function<QString()> read) : answers(std::move(yes)), meanwhile(std::move(read))
        {
            Messages::install(std::make_unique<BoxMessages>());
            timer.setInterval(10);
            QObject::connect(&timer, &QTimer::timeout, [this] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box || box == last)
                    return;
                last = box;
                asked << box->text() + QStringLiteral(" | ") + meanwhile();
                const bool yes = !answers.isEmpty() && answers.takeFirst();
                if (yes)
                    QTest::keyClick(box, box->button(QMessageBox::Yes)->shortcut()[0].key());
                else
                    QTest::keyClick(box, Qt::Key_Return);
            });
            timer.start();
        }
    };

private Q_SLOTS:
    void initTestCase() { fx = std::make_unique<DataFixture>(TestDatabase::Content::Demo); }
    void cleanupTestCase() { fx.reset(); }

    void aNewProjectOpensTheDetailsOnceSaved()
    {
        session().UsrAdministrador = true;
        TFdefprojectos w;
        Ui::TFdefprojectos &ui = w.ui();
        QVERIFY(!ui.DBEdit1->text().isEmpty());
        QVERIFY(!ui.PageControl4->isEnabled());
        QVERIFY(!ui.DBLookupComboBox6->isEnabled()); // the status is the process windows'
        QCOMPARE(ui.PageControl2->currentWidget(), ui.tabMateriales);
        QCOMPARE(ui.PageControl4->indexOf(ui.tabArticulos), -1);

        ui.DBEdit2->setText(QStringLiteral("Puerta corrediza"));
        w.editor().projecto().post();
        QVERIFY(ui.PageControl4->isEnabled());
        QVERIFY(ui.PageControl2->isEnabled());

        ui.btnImprimir->click(); // a project without client has no work order
        QCOMPARE(fx->messages->texts().value(0), QStringLiteral("No se encontraron registros."));
    }

    // The materials grid takes what is typed: after Insert the keys go into
    // the code cell, Enter there keeps the code and prices that article, and
    // pieces typed and saved at once are counted into quantity and cost.
    void materialsGridTakesWhatIsTyped_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void materialsGridTakesWhatIsTyped()
    {
        QFETCH(int, key);
        fx->messages->shown.clear();
        session().UsrAdministrador = false; // adding material lines is everybody's
        TFdefprojectos w;
        QVERIFY(showsProject1(w));
        Ui::TFdefprojectos &ui = w.ui();
        ui.PageControl2->setCurrentWidget(ui.tabMateriales);
        DataGrid *grid = ui.dbgMateriales;
        Dataset &m = w.editor().materiales();
        const int before = m.recordCount();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        QCOMPARE(m.state(), Dataset::State::Insert);
        for (const QChar c : QStringLiteral("CR-001")) // each key where the focus is, as typing does
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(m.text(QStringLiteral("codigo_articulo")), QStringLiteral("CR-001"));
        QCOMPARE(m.number(QStringLiteral("precio_venta")), 145.0);
        QCOMPARE(m.number(QStringLiteral("costo_unitario")), 82.0); // the last cost in the phase's warehouse

        // 3 pieces of 10 x 10 x 12, saved without entering another cell
        m.setValue(QStringLiteral("cantidad_dimension"), 3);
        m.setValue(QStringLiteral("largo"), 10);
        m.setValue(QStringLiteral("ancho"), 10);
        m.setValue(QStringLiteral("alto"), 12);
        m.post();
        QCOMPARE(m.recordCount(), before + 1);
        QCOMPARE(m.number(QStringLiteral("cantidad_estimada")), 25.0);
        QCOMPARE(m.number(QStringLiteral("costo_estimado")), 2050.0);
        const QVariantList line{m.value(QStringLiteral("codigo_fase")), m.value(QStringLiteral("item"))};
        const QString where = QStringLiteral(" from projecto_fase_material where codigo_compania = '01'"
                                             " and codigo_localidad = '01' and codigo_projecto = 1"
                                             " and codigo_fase = ? and item = ?");
        QCOMPARE(fx->db.scalar(QStringLiteral("select costo_estimado") + where, line).toDouble(), 2050.0);
        fx->db.exec(QStringLiteral("delete") + where, line);
    }

    // Entering a grid saves the project typed above it; when another
    // workstation changed the project meanwhile the save is refused once:
    // the message box taking the focus and giving it back to the grid tries
    // nothing again, and what the clerk typed stays on screen, unsaved.
    void aRefusedSaveIsToldOnceAsTheFocusComesBack()
    {
        session().UsrAdministrador = true;
        const QString where = QStringLiteral(" where codigo_compania = '01' and codigo_localidad = '01'"
                                             " and codigo_proyecto = 1");
        const auto descripcion = [&] {
            return fx->scalar(QStringLiteral("select descripcion from projecto") + where).toString();
        };
        const auto restore = qScopeGuard([this, where, stored = descripcion()] {
            fx->exec(QStringLiteral("update projecto set descripcion = ?") + where, {stored});
        });
        TFdefprojectos w;
        QVERIFY(showsProject1(w));
        Ui::TFdefprojectos &ui = w.ui();
        ui.DBEdit2->setFocus();
        ui.DBEdit2->selectAll();
        QTest::keyClicks(ui.DBEdit2, QStringLiteral("Ventanas revisadas"));
        QVERIFY(w.editor().projecto().isEditing());
        fx->exec(QStringLiteral("update projecto set descripcion = 'Cambiada en otra estacion'") + where);

        fx->messages->shown.clear();
        ui.dbgFases->setFocus();
        const QStringList refused{
            QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique.")};
        QCOMPARE(fx->messages->texts(), refused);
        QLineEdit box; // the message box, as it takes the focus and gives it back
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        box.close();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(ui.dbgFases));
        QCOMPARE(fx->messages->texts(), refused);
        QVERIFY(w.editor().projecto().isEditing());
        QCOMPARE(ui.DBEdit2->text(), QStringLiteral("Ventanas revisadas"));
        QCOMPARE(descripcion(), QStringLiteral("Cambiada en otra estacion"));

        w.editor().projecto().cancel();
    }

    // "Busca Projecto" shows the search box over the number; leaving it with
    // Tab or Enter goes to the project whose number it holds and shows the
    // number box again; left blank, the search box is simply hidden.
    void theSearchBoxActsWhateverItHolds_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("project");
        QTest::newRow("blank, Tab") << "" << int(Qt::Key_Tab) << 1;
        QTest::newRow("blank, Enter") << "" << int(Qt::Key_Return) << 1;
        QTest::newRow("2, Tab") << "2" << int(Qt::Key_Tab) << 2;
        QTest::newRow("2, Enter") << "2" << int(Qt::Key_Return) << 2;
    }
    void theSearchBoxActsWhateverItHolds()
    {
        QFETCH(QString, typed);
        QFETCH(int, key);
        session().UsrAdministrador = true;
        TFdefprojectos w;
        QVERIFY(showsProject1(w));
        Ui::TFdefprojectos &ui = w.ui();
        fx->messages->shown.clear();
        QTest::mouseClick(ui.btnBuscar, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), ui.editcodigo_projecto);
        QVERIFY(ui.DBEdit1->isHidden());
        QTest::keyClicks(ui.editcodigo_projecto, typed);
        QTest::keyClick(ui.editcodigo_projecto, Qt::Key(key));
        QVERIFY(ui.editcodigo_projecto->isHidden());
        QVERIFY(ui.DBEdit1->isVisible());
        QTEST(w.editor().projecto().integer("codigo_proyecto"), "project");
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
    }

    // Passing through the quotation number of a project that has its
    // quotation asks and tells nothing, however the box is left.
    void passingThroughTheQuotationNumberDoesNothing()
    {
        session().UsrAdministrador = true;
        TFdefprojectos w;
        fx->messages->answer(true); // project 1's client has a pending invoice: go on
        QVERIFY(w.editor().findProject(1));
        Ui::TFdefprojectos &ui = w.ui();
        QCOMPARE(ui.DBEdit10->text(), QStringLiteral("1"));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const auto lines = [this] {
            return fx->scalar(QStringLiteral("select count(*) from proyecto_articulo where codigo_compania = '01'"
                                             " and codigo_localidad = '01' and codigo_proyecto = 1"))
                .toInt();
        };
        const int before = lines();
        fx->messages->shown.clear();
        ui.DBEdit10->setFocus();
        QTest::keyClick(ui.DBEdit10, Qt::Key_Tab);
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
        QCOMPARE(lines(), before);
    }

    // A quotation refused while it was open stays the project's to import,
    // also once the project was saved or opened again: when another
    // workstation has closed it, leaving its number without retyping it
    // imports it, once; leaving again adds nothing.
    void aRefusedQuotationIsImportedOnceClosed_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("the box left again") << "";
        QTest::newRow("the project saved anyway") << "saved";
        QTest::newRow("the project opened later") << "reopened";
    }
    void aRefusedQuotationIsImportedOnceClosed()
    {
        QFETCH(QString, meanwhile);
        quotation5InNoProject(false); // an earlier row may have taken it
        session().UsrAdministrador = true;
        auto w = std::make_unique<TFdefprojectos>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        Dataset *p = &w->editor().projecto();
        p->setValue("descripcion", "Ventanas del segundo nivel");
        p->setValue("codigo_tipo_proyecto", 1);
        p->setValue("codigo_tipo_documento", "COT");
        fx->messages->shown.clear();
        QLineEdit *numero = w->ui().DBEdit10;
        numero->setFocus();
        QTest::keyClicks(numero, QStringLiteral("5"));
        QTest::keyClick(numero, Qt::Key_Tab);
        QCOMPARE(fx->messages->texts(), QStringList{QuotationImportText::NoCerrada});
        QCOMPARE(QApplication::focusWidget(), numero);
        if (!meanwhile.isEmpty()) {
            p->post(); // the navigator's save: the project names the quotation
            if (meanwhile == u"reopened") {
                const int saved = p->integer("codigo_proyecto");
                w = std::make_unique<TFdefprojectos>();
                w->show();
                QVERIFY(QTest::qWaitForWindowActive(w.get()));
                QVERIFY(w->editor().findProject(saved));
                p = &w->editor().projecto();
                numero = w->ui().DBEdit10;
                QCOMPARE(numero->text(), QStringLiteral("5"));
            }
            // Passing through the number of a stored project whose quotation
            // is still open says nothing and lets the focus go.
            fx->messages->shown.clear();
            numero->setFocus();
            QTest::keyClick(numero, Qt::Key_Tab);
            QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
            QVERIFY(QApplication::focusWidget() != numero);
        }
        closeQuotation5(true);

        fx->messages->shown.clear();
        const auto leave = [&] {
            numero->setFocus();
            QTest::keyClick(numero, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() != numero);
        };
        // The project being typed takes the quotation's client, 1, and is
        // asked about it as if it were typed; a stored one keeps its own.
        const QStringList asked = meanwhile.isEmpty()
                                      ? QStringList{ProjectEditorText::FacturasPendientes,
                                                    ProjectEditorText::ProjectosPendientes}
                                      : QStringList();
        for (int question = 0; question < asked.size(); ++question)
            fx->messages->answer(true);
        leave();
        QCOMPARE(fx->messages->texts(), asked);
        fx->messages->shown.clear();
        const int project = p->integer("codigo_proyecto");
        const auto imported = [&] {
            return QStringList{
                fx->scalar("select codigo_proyecto from proyecto_cotizacion where codigo_compania = '01'"
                           " and codigo_localidad = '01' and codigo_tipo_documento = 'COT' and numero_documento = 5")
                    .toString(),
                fx->scalar("select count(*) from proyecto_articulo where codigo_compania = '01'"
                           " and codigo_localidad = '01' and codigo_proyecto = ? and codigo_articulo = 'SV-001'"
                           " and cantidad_estimada = 2 and precio_venta = 1500",
                           {project})
                    .toString(),
                fx->scalar("select count(*) from projecto_fase_servicio where codigo_compania = '01'"
                           " and codigo_localidad = '01' and codigo_projecto = ?"
                           " and codigo_articulo = 'SV-001' and cantidad_estimada = 2",
                           {project})
                    .toString(),
                fx->scalar("select (select count(*) from proyecto_articulo where codigo_compania = '01'"
                           " and codigo_localidad = '01' and codigo_proyecto = ?)"
                           " + (select count(*) from projecto_fase_servicio where codigo_compania = '01'"
                           " and codigo_localidad = '01' and codigo_projecto = ?)",
                           {project, project})
                    .toString()};
        };
        const QStringList once{QString::number(project), "1", "1", "2"};
        QCOMPARE(imported(), once);
        QCOMPARE(w->editor().articulos().recordCount(), 1);
        // The header takes the quotation's only while the new row was being typed.
        QCOMPARE(p->text("comentario_ventas"),
                 meanwhile.isEmpty() ? QStringLiteral("Instalación de dos ventanas adicionales.") : QString());

        leave();
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
        QCOMPARE(imported(), once);
    }

    // The client box acts on a client the clerk changed, once: passing
    // through a stored project's client asks nothing, and neither does the
    // close box clicked with the focus in it.
    void theClientBoxActsOnceOnWhatChanged_data()
    {
        QTest::addColumn<int>("projecto");
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("cierra");
        QTest::addColumn<QStringList>("preguntas");
        QTest::newRow("Tab through a stored project's client") << 1 << "" << false << QStringList{};
        QTest::newRow("the close box, the focus in the client") << 1 << "" << true << QStringList{};
        QTest::newRow("a changed client asks once")
            << 2 << "1" << false
            << QStringList{ProjectEditorText::FacturasPendientes, ProjectEditorText::ProjectosPendientes};
    }

    void theClientBoxActsOnceOnWhatChanged()
    {
        QFETCH(int, projecto);
        QFETCH(QString, tecleado);
        QFETCH(bool, cierra);
        QFETCH(QStringList, preguntas);
        MdiFrame marco(registra, QSize(1200, 800));
        auto *w = abreEn(marco);
        QVERIFY(w);
        if (projecto == 1)
            fx->messages->answer(true); // its client has a pending invoice: go on
        QVERIFY(w->editor().findProject(projecto));
        fx->messages->shown.clear();
        QLineEdit *cliente = w->ui().editclt_codigo;
        cliente->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), cliente);
        if (!tecleado.isEmpty()) {
            cliente->selectAll();
            QTest::keyClicks(cliente, tecleado);
            fx->messages->answer(true);
            fx->messages->answer(true);
        }
        if (cierra) {
            MdiFrame::cierra();
            QVERIFY(!Forms::instance(QStringLiteral("TFdefprojectos")));
        } else {
            for (int vez = 0; vez < 2; ++vez) { // left, come back, left again
                QTest::keyClick(cliente, Qt::Key_Tab);
                QVERIFY(QApplication::focusWidget() != cliente);
                cliente->setFocus(Qt::BacktabFocusReason);
            }
            QCOMPARE(w->editor().projecto().text(QStringLiteral("codigo_cliente")),
                     tecleado.isEmpty() ? QStringLiteral("1") : tecleado);
            if (w->editor().projecto().isEditing())
                w->editor().projecto().cancel();
            MdiFrame::cierra();
        }
        QCOMPARE(fx->messages->texts(), preguntas);
    }

    // The hours of a project and of its phases are texts in the database,
    // and read as hours all the same: one that is none is refused when the
    // box or cell is left and when the row is saved (✓), and nothing of it
    // is stored; an hour typed "7:5" is stored as the editors write hours.
    void hoursAreRefusedAsHours_data()
    {
        QTest::addColumn<QString>("where"); // "header" or "phase"
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: as it was
        QTest::newRow("header, hour 25") << "header" << "25:00" << "";
        QTest::newRow("header, an hour") << "header" << "7:5" << "07:05";
        QTest::newRow("phase, hour 25") << "phase" << "25:00" << "";
        QTest::newRow("phase, an hour") << "phase" << "17:45" << "17:45";
    }

    void hoursAreRefusedAsHours()
    {
        QFETCH(QString, where);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        session().UsrAdministrador = true;
        const bool header = where == u"header";
        const QString sql = header ? QStringLiteral("select hora_fin_estimada from projecto where codigo_compania = '01'"
                                                    " and codigo_localidad = '01' and codigo_proyecto = 1")
                                   : QStringLiteral("select hora_fin_estimada from projecto_fase where codigo_compania = '01'"
                                                    " and codigo_localidad = '01' and codigo_projecto = 1"
                                                    " order by codigo_fase");
        const QStringList before = fx->rows(sql);
        const auto restore = qScopeGuard([this, header, before] {
            fx->messages = &ScriptedMessages::install(); // no answer left for the next test
            fx->exec(header ? QStringLiteral("update projecto set hora_fin_estimada = ? where codigo_compania = '01'"
                                             " and codigo_localidad = '01' and codigo_proyecto = 1")
                            : QStringLiteral("update projecto_fase set hora_fin_estimada = ? where codigo_compania = '01'"
                                             " and codigo_localidad = '01' and codigo_projecto = 1"
                                             " and codigo_fase = (select min(codigo_fase) from projecto_fase"
                                             " where codigo_compania = '01' and codigo_localidad = '01'"
                                             " and codigo_projecto = 1)"),
                     {before.value(0)});
        });
        MdiFrame marco([] {
            Forms::registerForm(QStringLiteral("TFAdministracionProjectos"),
                                [] { return new TFdefprojectos(TFdefprojectos::Modo::Administracion); });
        }, QSize(1200, 800));
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        auto *w = qobject_cast<TFdefprojectos *>(AbreForma(QStringLiteral("TFAdministracionProjectos")));
        QVERIFY(w);
        fx->messages->answer(true); // its client has a pending invoice: go on
        QVERIFY(w->editor().findProject(1));
        fx->messages->shown.clear();
        Ui::TFdefprojectos &ui = w->ui();
        if (header) {
            typeAndKeep(ui.DBEdit8, typed);
        } else {
            DataGrid *grid = ui.dbgFases;
            grid->setFocus(Qt::TabFocusReason);
            grid->setCurrentIndex(grid->model()->index(0, grid->datasetModel()->columnOf(QStringLiteral("hora_fin_estimada"))));
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(editor);
            typeAndKeep(editor, typed);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        const QString refusal = QStringLiteral("La hora %1 no es válida.").arg(typed);
        const QStringList once = stored.isEmpty() ? QStringList{refusal} : QStringList();
        QCOMPARE(fx->messages->texts(), once);
        if (stored.isEmpty()) { // kept, for correction
            auto *focus = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            QVERIFY(focus && (header ? focus == ui.DBEdit8 : ui.dbgFases->isAncestorOf(focus)));
            QCOMPARE(focus->text(), typed);
        }
        marco.nav.click(Navigator::Post);
        QCoreApplication::processEvents();
        const QStringList twice = stored.isEmpty() ? QStringList{refusal, refusal} : QStringList();
        QCOMPARE(fx->messages->texts(), twice); // ✓ refuses it again
        QCOMPARE(fx->rows(sql).value(0), stored.isEmpty() ? before.value(0) : stored);
        for (Dataset *ds : {&w->editor().projecto(), &w->editor().fases()})
            if (ds->isEditing())
                ds->cancel();
        MdiFrame::cierra();
    }

    // A quotation of another client gives the project that client: its
    // name shows and its questions are asked, as for a client typed, the
    // name before the questions; passing through the client after that asks
    // nothing again.
    void aQuotationOfAnotherClientIsCheckedAsTyped()
    {
        quotation5InNoProject(true);
        const auto reopen = qScopeGuard([this] { closeQuotation5(false); });
        MdiFrame marco(registra, QSize(1200, 800));
        auto *w = abreEn(marco);
        QVERIFY(w);
        const auto restore = qScopeGuard([this] { fx->messages = &ScriptedMessages::install(); });
        Ui::TFdefprojectos &ui = w->ui();
        Dataset &p = w->editor().projecto();
        KeyedAnswers answers({true, true, true}, [&ui] { return ui.editcliente->text(); });
        // The frame active again once a question is answered, as the window
        // system leaves it.
        const auto backFromTheQuestion = [&marco] {
            marco.frame.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        };
        typeAndKeep(ui.DBEdit2, QStringLiteral("Ventanas adicionales"));
        p.setValue("codigo_tipo_proyecto", 1);
        p.setValue("codigo_tipo_documento", "COT");

        const QString jose = QStringLiteral("José Miguel Fernández Soto");
        const QString maria = QStringLiteral("María Rodríguez Peña");
        typeAndKeep(ui.editclt_codigo, QStringLiteral("3"));
        QTest::keyClick(ui.editclt_codigo, Qt::Key_Tab);
        QCOMPARE(answers.asked, QStringList{ProjectEditorText::ProjectosPendientes + " | " + jose});
        backFromTheQuestion();
        typeAndKeep(ui.DBEdit10, QStringLiteral("5"));
        QTest::keyClick(ui.DBEdit10, Qt::Key_Tab);
        backFromTheQuestion();
        const QStringList asked{ProjectEditorText::ProjectosPendientes + " | " + jose,
                                ProjectEditorText::FacturasPendientes + " | " + maria,
                                ProjectEditorText::ProjectosPendientes + " | " + maria};
        QCOMPARE(answers.asked, asked);
        QCOMPARE(ui.editcliente->text(), maria);
        QCOMPARE(ui.editclt_codigo->text(), QStringLiteral("1"));
        QCOMPARE(fx->scalar("select codigo_cliente || '|' || email from projecto where codigo_compania = '01'"
                            " and codigo_localidad = '01' and codigo_proyecto = ?",
                            {p.integer("codigo_proyecto")})
                     .toString(),
                 QStringLiteral("1|jm.fernandez@example.com")); // the e-mail client 3 gave it stays

        // Passing through the client, to and fro, asks nothing more.
        ui.editclt_codigo->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ui.editclt_codigo, Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), ui.editclt_codigo);
        QTest::keyClick(ui.editclt_codigo, Qt::Key_Backtab);
        QCOMPARE(answers.asked, asked);
        MdiFrame::cierra();
        QCOMPARE(answers.asked, asked);
    }

    // The cost is the sum of the phases' costs as stored: the box shows it
    // and takes no typing; 999 typed after a click on it and the phase grid
    // clicked store nothing.
    void theCostShowsItsPhasesAndTakesNoTyping()
    {
        MdiFrame marco(registra, QSize(1200, 800));
        auto *w = abreEn(marco);
        QVERIFY(w);
        QVERIFY(w->editor().findProject(2)); // phases at 500, 450 and 0
        fx->messages->shown.clear();
        Ui::TFdefprojectos &ui = w->ui();
        const QString row = QStringLiteral("select descripcion || '|' || costo_estimado from projecto"
                                           " where codigo_compania = '01' and codigo_localidad = '01'"
                                           " and codigo_proyecto = 2");
        const QStringList before = fx->rows(row);
        QCOMPARE(ui.DBEdit18->text(), QStringLiteral("950.00"));
        QTest::mouseClick(ui.DBEdit2, Qt::LeftButton);
        QTest::mouseClick(ui.DBEdit18, Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("999"));
        QTest::mouseClick(ui.dbgFases->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(ui.dbgFases->hasFocus());
        QCOMPARE(fx->rows(row), before);
        QCOMPARE(ui.DBEdit18->text(), QStringLiteral("950.00"));
        QVERIFY(!w->editor().projecto().isEditing());
        QVERIFY2(fx->messages->shown.isEmpty(), qPrintable(fx->messages->texts().join(u'\n')));
        MdiFrame::cierra();
    }

    // Entering the general tab gives the navigator to the project, also
    // once the phase grid had it: a description typed is saved with ✓.
    void theNavigatorFollowsTheGeneralTab()
    {
        MdiFrame marco(registra, QSize(1200, 800));
        auto *w = abreEn(marco);
        QVERIFY(w);
        QVERIFY(w->editor().findProject(2));
        Ui::TFdefprojectos &ui = w->ui();
        Dataset &p = w->editor().projecto();
        const QString where = QStringLiteral(" where codigo_compania = '01' and codigo_localidad = '01'"
                                             " and codigo_proyecto = 2");
        const QString stored = fx->scalar(QStringLiteral("select descripcion from projecto") + where).toString();
        const auto restore = qScopeGuard([this, where, stored] {
            fx->exec(QStringLiteral("update projecto set descripcion = ?") + where, {stored});
        });
        QTest::mouseClick(ui.dbgFases->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(marco.nav.dataset(), &w->editor().fases());
        QTest::mouseClick(ui.DBEdit2, Qt::LeftButton);
        QCOMPARE(marco.nav.dataset(), &p);
        QTest::keyClick(ui.DBEdit2, Qt::Key_End);
        QTest::keyClicks(ui.DBEdit2, QStringLiteral(" (segundo piso)"));
        QVERIFY(marco.nav.button(Navigator::Post)->isEnabled());
        QVERIFY(marco.nav.button(Navigator::Cancel)->isEnabled());
        QTest::mouseClick(marco.nav.button(Navigator::Post), Qt::LeftButton);
        QCOMPARE(fx->scalar(QStringLiteral("select descripcion from projecto") + where).toString(),
                 stored + QStringLiteral(" (segundo piso)"));
        MdiFrame::cierra();
    }

    // A quotation number that is none is refused once, naming the box as
    // the clerk sees it, and nothing of it is taken: no quotation is
    // imported, whatever the type chosen.
    void aNumberThatIsNoneIsRefusedByItsLabel_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("no type") << "";
        QTest::newRow("quotations") << "COT";
    }
    void aNumberThatIsNoneIsRefusedByItsLabel()
    {
        QFETCH(QString, type);
        MdiFrame marco(registra, QSize(1200, 800));
        auto *w = abreEn(marco);
        QVERIFY(w);
        Dataset &p = w->editor().projecto();
        if (!type.isEmpty())
            p.setValue("codigo_tipo_documento", type);
        fx->messages->shown.clear();
        QLineEdit *numero = w->ui().DBEdit10;
        typeAndKeep(numero, QStringLiteral("2a"));
        QTest::keyClick(numero, Qt::Key_Tab);
        QCOMPARE(fx->messages->texts(),
                 QStringList{QStringLiteral("El campo \"Número\" debe ser un número entero; \"2a\" no lo es.")});
        QCOMPARE(p.state(), Dataset::State::Insert);
        QVERIFY(p.isNull("numero_documento"));
        p.cancel();
        MdiFrame::cierra();
    }

    void theAdministrationWindowRefusesNonAdministrators()
    {
        fx->messages->shown.clear();
        session().UsrAdministrador = false;
        TFdefprojectos w(TFdefprojectos::Modo::Administracion);
        QCOMPARE(w.windowTitle(), QStringLiteral("Administración de Orden/Projectos"));
        QCOMPARE(fx->messages->texts(), QStringList{QStringLiteral("Usted no tiene acceso a esta Operación!!!")});
        QCOMPARE(w.ui().PageControl2->currentWidget(), w.ui().tabActividades);
        QVERIFY(w.ui().PageControl4->indexOf(w.ui().tabArticulos) >= 0);
    }

    void grandeIsPreviewedAndTheTicketFailureIsTold()
    {
        fx->messages->shown.clear();
        session().UsrAdministrador = true;
        TFdefprojectos w;
        fx->messages->answer(true); // project 1's client has a pending invoice: go on
        QVERIFY(w.editor().findProject(1));
        std::shared_ptr<report::ReportJob> shown;
        report::setPresenter([&](std::shared_ptr<report::ReportJob> job) { shown = std::move(job); });
        w.ui().rbGrande->setChecked(true);
        w.ui().btnImprimir->click();
        report::setPresenter({});
        QVERIFY(shown);
        QCOMPARE(shown->document().pageCount(), 1);
        QVERIFY(shown->document().pageText(0).contains(QStringLiteral("Tecnico Instalador")));

        // The ticket is written; with no printer to take it the user is told.
        fx->messages->shown.clear();
        w.ui().rbPequeno->setChecked(true);
        w.ui().btnImprimir->click();
        QVERIFY(QFile::exists(fx->config.folder(TestConfig::Folder::Second) + QStringLiteral("orden1.prn")));
        QCOMPARE(fx->messages->shown.size(), 1);
        QCOMPARE(fx->messages->shown.first().kind, QStringLiteral("error"));
    }

    void decliningAClientWithPendingInvoicesShowsThem()
    {
        fx->messages->shown.clear();
        session().UsrAdministrador = true;
        TFdefprojectos w;
        TFrameFacturasPendientes *frame = w.FrameFacturasPendientes1;
        QVERIFY(frame && frame->isHidden());
        QCOMPARE(frame->pos(), QPoint(217, 60));
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.ui().editclt_codigo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(w.ui().editclt_codigo, QStringLiteral("1"));
        fx->messages->answer(false);
        QTest::keyClick(w.ui().editclt_codigo, Qt::Key_Tab);
        QCOMPARE(fx->messages->texts().value(0),
                 QStringLiteral("Este cliente tiene facturas pendientes de pago. Desea Continuar de todos modos?"));
        QVERIFY(!frame->isHidden());
        QCOMPARE(frame->facturas()->recordCount(), 1);
        QCOMPARE(frame->facturas()->text(QStringLiteral("cxc_codigo")), QStringLiteral("1"));
        QVERIFY(w.editor().projecto().text(QStringLiteral("codigo_cliente")).isEmpty()); // the change was abandoned
        QVERIFY(!TFdefprojectos(TFdefprojectos::Modo::Administracion).FrameFacturasPendientes1);
    }

    void nuevoProyectoInClientesStartsAProjectForThatClient()
    {
        fx->messages->shown.clear();
        session().UsrAdministrador = true;
        MdiFrame marco([] { Forms::registerForm<TFdefprojectos>(); }, QSize(1200, 800));
        const auto filas = [this](const char *tabla) {
            return fx->scalar(QStringLiteral("select count(*) from ") + QLatin1String(tabla)).toInt();
        };
        const int proyectosGuardados = filas("projecto");
        const int clientesGuardados = filas("clientes");
        auto *clientes = AbreForma<TFdefClientes>();
        QVERIFY(clientes);
        Dataset &tabla = clientes->maestro().tblclientes();
        if (tabla.state() != Dataset::State::Browse)
            tabla.cancel();
        QVERIFY(tabla.locate({QStringLiteral("clt_codigo")}, {QStringLiteral("3")}));
        auto *nuevoProyecto = clientes->findChild<QPushButton *>(QStringLiteral("Button1"));
        QVERIFY(nuevoProyecto && nuevoProyecto->isEnabled());
        QCOMPARE(nuevoProyecto->text(), QStringLiteral("Nuevo Proyecto"));
        nuevoProyecto->click();
        auto *projectos = qobject_cast<TFdefprojectos *>(Forms::instance(QStringLiteral("TFdefprojectos")));
        QVERIFY(projectos);
        QTRY_COMPARE(projectos->editor().projecto().text(QStringLiteral("codigo_cliente")), QStringLiteral("3"));
        Dataset &p = projectos->editor().projecto();
        QCOMPARE(p.state(), Dataset::State::Insert);
        QVERIFY(!projectos->ui().editcliente->text().isEmpty());
        QVERIFY(!session().AbiertoDesdeForma); // one new project per hand-over
        // The new project, untouched, is not saved: not when the window
        // starts its row for the hand-over, not when it closes.
        QCOMPARE(filas("projecto"), proyectosGuardados);
        Forms::openWindows().last()->close();
        QVERIFY(!Forms::instance(QStringLiteral("TFdefprojectos")));
        QCOMPARE(filas("projecto"), proyectosGuardados);

        // Clientes opened for a new client, activated again from another
        // window and closed: nobody typed, so no client is saved, no
        // question asked.
        session().AbiertoDesdeForma = true;
        clientes->FormActivate();
        QCOMPARE(tabla.state(), Dataset::State::Insert);
        clientes->FormActivate();
        QCOMPARE(tabla.state(), Dataset::State::Insert);
        Forms::openWindows().first()->close();
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(filas("clientes"), clientesGuardados);
        QVERIFY(!fx->messages->texts().contains(QStringLiteral("¿Desea guardar los cambios?")));
    }

    // Opened in a frame of a common screen, the editor shows the project,
    // phase rows and material rows without scrolling.
    void theEditorOpensLargeEnoughForItsGrids()
    {
        session().UsrAdministrador = true;
        MdiFrame marco({}, QSize(1024, 768));
        QVERIFY(QTest::qWaitForWindowExposed(&marco.frame));
        auto *w = AbreForma<TFdefprojectos>();
        QVERIFY(w);
        QCoreApplication::processEvents();
        for (QTableView *grid : {static_cast<QTableView *>(w->ui().dbgFases), static_cast<QTableView *>(w->ui().dbgMateriales)}) {
            const int rows = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
            QVERIFY2(rows >= 2, qPrintable(QStringLiteral("%1 shows %2 rows").arg(grid->objectName()).arg(rows)));
        }
        w->editor().projecto().cancel();
        MdiFrame::cierra();
    }
};

QTEST_MAIN(TestDefProjectos)
#include "tst_defprojectos.moc"
