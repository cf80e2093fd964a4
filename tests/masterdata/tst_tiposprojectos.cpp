/*
 * Tests PlantillasTipoProjecto, which keeps the project types of company "01" in step with their
 * phase, activity and other-cost templates, against rows that init seeds afresh for each test. The
 * detail datasets follow the current master row, new detail rows take the master's keys, and
 * saving a detail first saves a pending master. Deleting a type also removes its templates, and a
 * refused or stale delete leaves every row in place. The last tests open TFdefTiposProjectos
 * through MdiFrame and check that focus moves between grids save the row and move the Navigator,
 * and that lookup columns show descriptions.
 */
#include "datafixture.h"
#include "mdiframe.h"
#include "masterdata/master_windows.h"
#include "masterdata/deftiposprojectos.h"
#include "masterdata/project_type_templates.h"
#include "platform/db/errors.h"
#include "platform/widgets/datagrid.h"

#include <QLineEdit>
#include <QTabWidget>

#include <memory>

// Project types and their phase templates: details that follow their
// master, take its keys, and go with it.
class TestTiposProjectos : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    // Built and opened in init for company "01". The window tests reset it before opening a
    // window, which builds its own.
    std::unique_ptr<PlantillasTipoProjecto> p;

    // Reads one field of every record, in record order, as text. An empty dataset gives an empty
    // list.
    static QStringList columna(const Dataset &ds, const QString &campo)
    {
        QStringList values;
        for (int i = 0; i < ds.recordCount(); ++i)
            values << ds.valueAt(i, campo).toString();
        return values;
    }

    int filas(const QString &tabla, const QString &condicion)
    {
        // The table and condition are pasted into the SQL text as given, so callers quote text
        // values themselves, as plantilla does with the company code.
        return fx->scalar(QStringLiteral("select count(*) from %1 where %2").arg(tabla, condicion)).toInt();
    }

    // Template rows of a type: phases, activities, other costs.
    QList<int> plantilla(const QString &cia, int tipo)
    {
        // The company code is quoted here and the type code is not, since the type code is an
        // integer column.
        const QString condicion =
            QStringLiteral("codigo_compania = '%1' and codigo_tipo_projecto = %2").arg(cia).arg(tipo);
        // The counts come in the order phases, activities, other costs. After init,
        // plantilla("01", 1) gives {2, 3, 2}: phases 10 and 20; activities 100 and 101 under 10
        // plus 100 under 20; costs 500 and 501.
        return {filas(QStringLiteral("tipo_projecto_fase"), condicion),
                filas(QStringLiteral("tipo_projecto_fase_actividad"), condicion),
                filas(QStringLiteral("tipo_projecto_fase_otro_costo_gasto"), condicion)};
    }

private Q_SLOTS:
    void init()
    {
        fx = std::make_unique<DataFixture>();
        // Company "02" repeats type 1 and phase 10 so tests can show that work on company "01"
        // never touches it. Phase 20 of type 1 has no row in fase for "01", while phases 30 and 40
        // exist only in fase, 40 for another company.
        const QStringList rows{
            "insert into tipo_projecto (codigo_compania, codigo_tipo_projecto, descripcion) values"
            " ('01', 1, 'Ventanas'), ('01', 2, 'Puertas'), ('02', 1, 'Otra compañía')",
            "insert into tipo_projecto_fase (codigo_compania, codigo_tipo_projecto, codigo_fase, codigo_unidad_medida)"
            " values ('01', 1, 10, 'HRS'), ('01', 1, 20, 'HRS'), ('01', 2, 10, 'HRS'), ('02', 1, 10, 'HRS'),"
            " ('02', 1, 30, 'HRS')",
            "insert into fase (codigo_compania, codigo_fase, descripcion) values ('01', 10, 'Medición'),"
            " ('01', 30, 'Instalación'), ('02', 40, 'Otra compañía')",
            "insert into tipo_projecto_fase_actividad (codigo_compania, codigo_tipo_projecto, codigo_fase,"
            " codigo_actividad) values ('01', 1, 10, 100), ('01', 1, 10, 101), ('01', 1, 20, 100),"
            " ('01', 2, 10, 100), ('02', 1, 10, 102)",
            "insert into tipo_projecto_fase_otro_costo_gasto (codigo_compania, codigo_tipo_projecto, codigo_fase,"
            " codigo_otro_costo_gasto) values ('01', 1, 10, 500), ('01', 1, 20, 501), ('02', 1, 10, 502)",
        };
        for (const QString &row : rows)
            fx->exec(row);
        // Only company "01" is opened, so tipos holds types 1 and 2 and never the "02" row with
        // the same type code.
        p = std::make_unique<PlantillasTipoProjecto>(fx->connection(), QStringLiteral("01"));
        p->abre();
    }

    void cleanup()
    {
        // Released before the DataFixture, because it was built on that fixture's connection.
        p.reset();
        fx.reset();
    }

    void detailsFollowTheirMaster()
    {
        // On open, the current rows are the first ones: type 1, then its phase 10, whose
        // activities are 100 and 101 and whose only cost is 500.
        QCOMPARE(columna(p->tipos(), "codigo_tipo_projecto"), (QStringList{"1", "2"}));
        QCOMPARE(columna(p->fases(), "codigo_fase"), (QStringList{"10", "20"}));
        QCOMPARE(columna(p->actividades(), "codigo_actividad"), (QStringList{"100", "101"}));
        QCOMPARE(columna(p->otrosCostos(), "codigo_otro_costo_gasto"), QStringList{"500"});
        // Moving to phase 20 refilters both grandchild datasets to that phase's rows.
        p->fases().next();
        QCOMPARE(columna(p->actividades(), "codigo_actividad"), QStringList{"100"});
        QCOMPARE(columna(p->otrosCostos(), "codigo_otro_costo_gasto"), QStringList{"501"});
        // Moving to type 2 leaves one phase, 10, with activity 100 and no cost rows.
        p->tipos().next();
        QCOMPARE(columna(p->actividades(), "codigo_actividad"), QStringList{"100"}); // read before the phases
        QCOMPARE(columna(p->fases(), "codigo_fase"), QStringList{"10"});
        QVERIFY(p->otrosCostos().isEmpty());
    }

    void newDetailRowsTakeTheirMastersKeys()
    {
        p->tipos().next();
        // While on type 2, a new phase takes company "01" and type 2 from the master row.
        p->fases().insert();
        QCOMPARE(p->fases().text("codigo_compania"), QStringLiteral("01"));
        QCOMPARE(p->fases().integer("codigo_tipo_projecto"), 2);
        p->fases().setValue("codigo_fase", 30);
        p->fases().setValue("codigo_unidad_medida", QStringLiteral("HRS"));
        p->otrosCostos().insert(); // saves the phase first
        // The phase was posted by the cost insert, not by an explicit post.
        QCOMPARE(p->fases().state(), Dataset::State::Browse);
        QCOMPARE(p->otrosCostos().integer("codigo_tipo_projecto"), 2);
        QCOMPARE(p->otrosCostos().integer("codigo_fase"), 30);
        p->otrosCostos().setValue("codigo_otro_costo_gasto", 500);
        p->otrosCostos().post();
        // The cost row was written under the full key of the phase inserted above.
        QCOMPARE(filas("tipo_projecto_fase_otro_costo_gasto",
                       "codigo_compania = '01' and codigo_tipo_projecto = 2 and codigo_fase = 30"),
                 1);
    }

    void aNewTypeIsSavedBeforeItsFirstPhase()
    {
        // A new type is prefilled with the opened company and state "A".
        p->tipos().insert();
        QCOMPARE(p->tipos().text("codigo_compania"), QStringLiteral("01"));
        QCOMPARE(p->tipos().text("estado"), QStringLiteral("A"));
        p->tipos().setValue("codigo_tipo_projecto", 3);
        p->tipos().setValue("descripcion", QStringLiteral("Techos"));
        // Inserting a phase while the type is still unsaved posts the type first, so the phase
        // takes code 3 from a row that already exists.
        p->fases().insert();
        QCOMPARE(filas("tipo_projecto", "codigo_compania = '01' and codigo_tipo_projecto = 3"), 1);
        QCOMPARE(p->fases().integer("codigo_tipo_projecto"), 3);
    }

    // The phases shown and written are always those of the type's current code.
    void aTypesCodeChangesOnlyWithoutTemplates()
    {
        // Type 1 has templates, so moving it to code 5 is refused on post.
        p->tipos().edit();
        p->tipos().setValue("codigo_tipo_projecto", 5);
        QVERIFY_THROWS_EXCEPTION(UserError, p->tipos().post());
        p->tipos().cancel();
        // Cancelling restores code 1, so every template row still hangs from it.
        QCOMPARE(plantilla("01", 1), (QList<int>{2, 3, 2}));
        QCOMPARE(filas("tipo_projecto", "codigo_compania = '01' and codigo_tipo_projecto = 5"), 0);

        // Type 3 has no templates, so its code can change to 4.
        p->tipos().insert();
        p->tipos().setValue("codigo_tipo_projecto", 3);
        p->tipos().post();
        p->tipos().edit();
        p->tipos().setValue("codigo_tipo_projecto", 4);
        p->tipos().post();
        // The phases shown follow code 4 at once, and a new phase is written under 4, leaving
        // nothing under 3.
        QVERIFY(p->fases().isEmpty());
        p->fases().insert();
        QCOMPARE(p->fases().integer("codigo_tipo_projecto"), 4);
        p->fases().setValue("codigo_fase", 10);
        p->fases().setValue("codigo_unidad_medida", QStringLiteral("HRS"));
        p->fases().post();
        QCOMPARE(plantilla("01", 4), (QList<int>{1, 0, 0}));
        QCOMPARE(plantilla("01", 3), (QList<int>{0, 0, 0}));
    }

    void deletingATypeTakesItsTemplates()
    {
        // Only type 1 of company "01" goes with its templates. Type 2 keeps {1, 1, 0}: phase 10,
        // activity 100, no cost. Company "02" keeps {2, 1, 1}: phases 10 and 30, activity 102,
        // cost 502.
        p->tipos().remove();
        QCOMPARE(plantilla("01", 1), (QList<int>{0, 0, 0}));
        QCOMPARE(plantilla("01", 2), (QList<int>{1, 1, 0}));
        QCOMPARE(plantilla("02", 1), (QList<int>{2, 1, 1}));
        QCOMPARE(columna(p->fases(), "codigo_fase"), QStringList{"10"}); // now type 2's

        // A new type with the old code starts with no template.
        p->tipos().insert();
        // Reusing code 1 after the delete finds no leftover template rows.
        p->tipos().setValue("codigo_tipo_projecto", 1);
        p->tipos().post();
        QVERIFY(p->fases().isEmpty());
    }

    void deletingAPhaseTakesItsActivitiesAndCosts()
    {
        // Removes phase 10 of type 1. What remains, {1, 1, 1}, is phase 20 with its activity 100
        // and cost 501.
        p->fases().remove();
        QCOMPARE(plantilla("01", 1), (QList<int>{1, 1, 1}));
        // The one activity left for company "01" under phase 20 belongs to the phase that was
        // kept.
        QCOMPARE(filas("tipo_projecto_fase_actividad", "codigo_compania = '01' and codigo_fase = 20"), 1);
        QCOMPARE(plantilla("02", 1), (QList<int>{2, 1, 1}));
        // Phase 20 is now current, so its activity is shown.
        QCOMPARE(columna(p->actividades(), "codigo_actividad"), QStringList{"100"});
    }

    // A type or phase another workstation changed since it was read is not
    // deleted: refused, its template stays whole.
    void aRowChangedElsewhereIsNotDeleted_data()
    {
        // The change column is an update run outside the datasets. The fase column chooses whether
        // the phase or the type is then removed.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("fase");
        QTest::newRow("tipo") << "update tipo_projecto set descripcion = 'Otra' where codigo_compania = '01'"
                                 " and codigo_tipo_projecto = 1"
                              << false;
        QTest::newRow("fase") << "update tipo_projecto_fase set codigo_unidad_medida = 'M2' where codigo_compania = '01'"
                                 " and codigo_tipo_projecto = 1 and codigo_fase = 10"
                              << true;
    }
    void aRowChangedElsewhereIsNotDeleted()
    {
        QFETCH(QString, change);
        QFETCH(bool, fase);
        // Reading the phases first loads phase 10 before the update runs.
        QCOMPARE(columna(p->fases(), "codigo_fase").value(0), QStringLiteral("10"));
        // The update goes straight through DataFixture, so the datasets still hold the earlier
        // values.
        fx->exec(change);
        // The stale row is refused with RowChanged, whichever of the two is removed.
        QVERIFY_THROWS_EXCEPTION(RowChanged, fase ? p->fases().remove() : p->tipos().remove());
        // Type 1 keeps {2, 3, 2} of its templates, and both datasets keep their two rows.
        QCOMPARE(plantilla("01", 1), (QList<int>{2, 3, 2}));
        QCOMPARE(p->tipos().recordCount(), 2);
        QCOMPARE(p->fases().recordCount(), 2);
    }

    void aRefusedDeleteLeavesTheWholeTemplate()
    {
        // PostgreSQL needs a trigger function before the trigger. The other branch uses SQLite's
        // raise(abort) inside the trigger body.
        if (TestDatabase::postgres()) {
            fx->exec("create function no_borrar() returns trigger as $f$ begin raise exception 'no'; end $f$"
                     " language plpgsql");
            fx->exec("create trigger no_borrar before delete on tipo_projecto"
                     " for each row execute function no_borrar()");
        } else {
            fx->exec("create trigger no_borrar before delete on tipo_projecto begin select raise(abort, 'no'); end");
        }
        // The trigger fires only on the type row, yet the template counts stay {2, 3, 2}. None of
        // the delete is kept.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, p->tipos().remove());
        QCOMPARE(plantilla("01", 1), (QList<int>{2, 3, 2}));
        QCOMPARE(p->tipos().recordCount(), 2);
    }

    // --- the window

    void leavingAGridSavesItsRowAndMovesTheNavigator()
    {
        // Drops the templates opened in init, so the window works through its own plantillas().
        p.reset();
        MdiFrame marco(registerMasterWindows);
        QMainWindow &frame = marco.frame;
        Navigator &nav = marco.nav;
        // The focus checks below need the frame to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(&frame));

        auto *w = AbreForma<TFdefTiposProjectos>();
        QCOMPARE(w->windowTitle(), QStringLiteral("Tipos de Projectos"));
        QCOMPARE(w->PageControl2()->tabText(0), QStringLiteral("Actividades por Fase"));
        QCOMPARE(w->PageControl2()->tabText(1), QStringLiteral("Otros Costos y Gastos"));
        QCOMPARE(w->DBAdvGrid2()->model()->headerData(1, Qt::Horizontal).toString(),
                 QStringLiteral("Descripción de la Fase"));
        // The Navigator starts on the types dataset and follows the grid that takes focus.
        QCOMPARE(nav.dataset(), &w->plantillas().tipos());

        w->DBAdvGrid2()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(nav.dataset(), &w->plantillas().fases());
        QAbstractItemModel *fases = w->DBAdvGrid2()->model();
        // Column 2 of row 0 is the estimated quantity of phase 10, as the query further down
        // confirms. Setting it puts the phases dataset into Edit.
        QVERIFY(fases->setData(fases->index(0, 2), 4));
        QCOMPARE(w->plantillas().fases().state(), Dataset::State::Edit);

        // Another window taking the focus leaves the row as it is.
        QLineEdit elsewhere;
        // Focus moving to another top-level window must not post the pending edit.
        elsewhere.show();
        elsewhere.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        elsewhere.setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), &elsewhere);
        QCOMPARE(w->plantillas().fases().state(), Dataset::State::Edit);
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));

        // Focus must first return to the phases grid, so that leaving it for the activities grid
        // posts the row and moves the Navigator.
        w->DBAdvGrid2()->setFocus(Qt::MouseFocusReason);
        w->DBAdvGrid3()->setFocus(Qt::MouseFocusReason);
        QCOMPARE(w->plantillas().fases().state(), Dataset::State::Browse);
        QCOMPARE(nav.dataset(), &w->plantillas().actividades());
        // The quantity 4 set through the grid model is now in the database.
        QCOMPARE(fx->scalar("select cantidad_estimada from tipo_projecto_fase"
                            " where codigo_compania = '01' and codigo_tipo_projecto = 1 and codigo_fase = 10")
                     .toInt(),
                 4);

        // Closing the frame's windows leaves the Navigator with no dataset.
        MdiFrame::cierra();
        QCOMPARE(nav.dataset(), nullptr);
    }

    // A phase of a template is a phase of the company, planned in a unit,
    // with no negative quantity or cost; codes are never negative.
    void templateRowsAreChecked_data()
    {
        // A row with an empty refusal is expected to save. Any other row expects that UserError
        // message and no written row.
        QTest::addColumn<int>("fase");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("costo");
        QTest::addColumn<QString>("unidad");
        QTest::addColumn<QString>("refusal"); // empty: saved
        QTest::newRow("a phase of the company") << 30 << 2.5 << 100.0 << "HRS" << "";
        // Phase 40 exists only for company "02", so it is refused like a phase that is missing.
        QTest::newRow("a phase that does not exist") << 99 << 1.0 << 0.0 << "HRS" << "La fase 99 no existe.";
        QTest::newRow("another company's phase") << 40 << 1.0 << 0.0 << "HRS" << "La fase 40 no existe.";
        QTest::newRow("a negative quantity") << 30 << -1.0 << 0.0 << "HRS" << "\"Cantidad\" no puede ser negativo.";
        QTest::newRow("a negative cost") << 30 << 1.0 << -5.0 << "HRS" << "\"Costo Unitario\" no puede ser negativo.";
        QTest::newRow("no unit") << 30 << 1.0 << 0.0 << "" << "Debe especificar la unidad de medida de la fase.";
    }
    void templateRowsAreChecked()
    {
        QFETCH(int, fase);
        QFETCH(double, cantidad);
        QFETCH(double, costo);
        QFETCH(QString, unidad);
        QFETCH(QString, refusal);
        Dataset &f = p->fases();
        f.insert();
        f.setValue("codigo_fase", fase);
        f.setValue("cantidad_estimada", cantidad);
        f.setValue("costo_unitario_estimado", costo);
        // An empty unit is set as a null QVariant rather than an empty string.
        f.setValue("codigo_unidad_medida", unidad.isEmpty() ? QVariant() : QVariant(unidad));
        QString got;
        // Only UserError is caught, so any other exception fails the row.
        try {
            f.post();
        } catch (const UserError &e) {
            got = e.message();
        }
        QCOMPARE(got, refusal);
        // A refused row must leave nothing in the table under its phase code.
        QCOMPARE(filas("tipo_projecto_fase", QStringLiteral("codigo_compania = '01' and codigo_tipo_projecto = 1"
                                                            " and codigo_fase = %1").arg(fase)),
                 refusal.isEmpty() ? 1 : 0);
        // Cancel is needed after a refusal and does no harm after a save, so the types part starts
        // from Browse.
        f.cancel();

        Dataset &t = p->tipos();
        // A negative type code is refused on post like the negative quantities above.
        t.insert();
        t.setValue("codigo_tipo_projecto", -2);
        t.setValue("descripcion", QStringLiteral("Negativo"));
        QVERIFY_THROWS_EXCEPTION(UserError, t.post());
        t.cancel();
    }

    void lookupColumnsShowDescriptions()
    {
        // Adds a phase 10 for company "02", so the lookup must match on company as well as code.
        fx->exec("insert into fase (codigo_compania, codigo_fase, descripcion) values ('02', 10, 'Otra')");
        fx->exec("insert into unidades_medidas (unm_codigo, unm_descripcion) values ('HRS', 'Hora')");
        // Every seeded phase now points at unit HRS, which is described as "Hora".
        fx->exec("update tipo_projecto_fase set codigo_unidad_medida = 'HRS'");
        p.reset();
        TFdefTiposProjectos w;
        QAbstractItemModel *fases = w.DBAdvGrid2()->model();
        // Row 0 is phase 10 of type 1: column 1 shows company "01"'s description, not that of
        // "02", and column 3 shows the unit's description.
        QCOMPARE(fases->index(0, 1).data().toString(), QStringLiteral("Medición"));
        QCOMPARE(fases->index(0, 3).data().toString(), QStringLiteral("Hora"));
        QVERIFY(fases->index(1, 1).data().toString().isEmpty()); // phase 20 is no phase of the company
    }
};

QTEST_MAIN(TestTiposProjectos)
#include "tst_tiposprojectos.moc"
