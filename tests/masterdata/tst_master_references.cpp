/*
 * Checks that master-data editors refuse to delete or recode a row whose code is still held by
 * rows of the same company, that recoding a free code passes with no message, and that rows of
 * another company do not block a delete. Each test function gets a fresh DataFixture from init,
 * which cleanup drops. A data table pairs each editor class with its master table, key column, an
 * insert template for a referring row, the place named in the refusal, and any refusal of the
 * editor's own. The test opens the editor in an MdiFrame, binds the frame's navigator to the
 * editor's dataset through tablaDe, drives Delete and Post through the navigator, and then checks
 * the fixture's message log and the row counts.
 */
#include "datafixture.h"
#include "mdiframe.h"
#include "masterdata/master_windows.h"
#include "masterdata/defmaestro.h"
#include "masterdata/deftiposprojectos.h"

#include <memory>

// A master row that other rows of its company still hold cannot be deleted
// nor get another code, in every master editor and in the project types;
// rows of another company do not count.
class TestMasterReferences : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // A TFdefMaestro window yields its master's table; every other window is taken to be a
    // project-types editor, whose templates' tipos dataset is returned.
    static Dataset &tablaDe(QWidget *ventana)
    {
        if (auto *maestro = qobject_cast<TFdefMaestro *>(ventana))
            return maestro->maestro().tabla();
        return qobject_cast<TFdefTiposProjectos *>(ventana)->plantillas().tipos();
    }

    // Table and column are spliced into the SQL text, so they must be plain identifiers. For
    // example, filas("recurso", "codigo_recurso", 7) runs "select count(*) from recurso where
    // codigo_compania = '01' and codigo_recurso = 7".
    int filas(const QString &tabla, const QString &codigo, int valor)
    {
        return fx->scalar(QStringLiteral("select count(*) from %1 where codigo_compania = '01' and %2 = %3")
                              .arg(tabla, codigo)
                              .arg(valor))
            .toInt();
    }

private Q_SLOTS:
    // Each test function starts on a new fixture, so rows inserted by one case never reach the
    // next.
    void init() { fx = std::make_unique<DataFixture>(); }
    void cleanup() { fx.reset(); }

    // Each row names the editor class, its master table and key column, a referring insert with %1
    // for the company, the place named in the refusal, and the editor's own delete refusal if it
    // has one.
    void rowsInUseKeepTheirCode_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("maestra");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("referencia"); // %1: the company of the referring row
        QTest::addColumn<QString>("uso");
        QTest::addColumn<QString>("negativaPropia"); // the editor's own delete refusal

        // %1 is the referring column and %2 the company; callers pass "%1" as the company, so the
        // result keeps a %1 for the test. projecto.arg("codigo_recurso_tecnico", "%1") gives "...
        // codigo_recurso_tecnico) values ('%1', '01', 90, 7)".
        const QString projecto = "insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto, %1)"
                                 " values ('%2', '01', 90, 7)";
        // %1 is an optional extra column written with its leading comma, and %3 holds the values
        // after project 90: "7" for phase 7, or "1, 7" for phase 1 with status 7.
        const QString faseProjecto = "insert into projecto_fase (codigo_compania, codigo_localidad,"
                                     " codigo_projecto, codigo_fase%1) values ('%2', '01', 90, %3)";
        QTest::newRow("resource type in resources")
            << "TFdefTiposRecursos" << "tipo_recurso" << "codigo_tipo_recurso"
            << "insert into recurso (codigo_compania, codigo_recurso, codigo_tipo_recurso) values ('%1', 90, 7)"
            << "Recursos" << "";
        QTest::newRow("resource in phases")
            << "TFdefRecursos" << "recurso" << "codigo_recurso"
            << "insert into fase (codigo_compania, codigo_fase, codigo_recurso) values ('%1', 90, 7)" << "Fases"
            << "";
        QTest::newRow("resource as a project's technician")
            << "TFdefRecursos" << "recurso" << "codigo_recurso"
            << projecto.arg("codigo_recurso_tecnico", "%1") << "Projectos" << "";
        QTest::newRow("resource supervising a service request")
            << "TFdefRecursos" << "recurso" << "codigo_recurso"
            << "insert into solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
               " numero_solicitud_servicio, codigo_recurso_supervisor) values ('%1', '01', 'SS', 90, 7)"
            << "Solicitudes de Servicio" << "";
        QTest::newRow("phase in a project type")
            << "TFdefFases" << "fase" << "codigo_fase"
            << "insert into tipo_projecto_fase (codigo_compania, codigo_tipo_projecto, codigo_fase)"
               " values ('%1', 90, 7)"
            << "Tipos de Projectos" << "";
        QTest::newRow("phase of a project")
            << "TFdefFases" << "fase" << "codigo_fase" << faseProjecto.arg("", "%1", "7") << "Fases de Projectos"
            << "";
        QTest::newRow("activity in a project type")
            << "TFdefActividades" << "actividad" << "codigo_actividad"
            << "insert into tipo_projecto_fase_actividad (codigo_compania, codigo_tipo_projecto, codigo_fase,"
               " codigo_actividad) values ('%1', 90, 1, 7)"
            << "Tipos de Projectos" << "";
        QTest::newRow("other cost of a project")
            << "TFdefOtrosCostosGastos" << "otro_costo_gasto" << "codigo_otro_costo_gasto"
            << "insert into projecto_fase_otro_costo_gasto (codigo_compania, codigo_localidad, codigo_projecto,"
               " codigo_fase, codigo_otro_costo_gasto) values ('%1', '01', 90, 1, 7)"
            << "Otros Costos de Projectos" << "";
        QTest::newRow("phase status of a project phase")
            << "TFdefStatusFases" << "status_fase" << "codigo_status_fase"
            << faseProjecto.arg(", codigo_status_fase", "%1", "1, 7") << "Fases de Projectos" << "";
        // This editor refuses every delete with its own text, so that text replaces the in-use
        // one, while the recode below still gets the in-use refusal.
        QTest::newRow("project status of a project")
            << "TFdefStatusProjectos" << "status_projecto" << "codigo_status_projecto"
            << projecto.arg("codigo_status_projecto", "%1") << "Projectos"
            << "No se puede borrar ningún registro en esta pantalla.";
        QTest::newRow("service status of a recurring service")
            << "TFdefStatusServicios" << "status_servicio" << "codigo_status_servicio"
            << "insert into servicio_recurrente (codigo_compania, codigo_localidad, codigo_tipo_documento,"
               " codigo_cliente, numero_solicitud_servicio, codigo_status_servicio)"
               " values ('%1', '01', 'SS', 'C1', 90, 7)"
            << "Servicios Recurrentes" << "Error. No se puede borrar ningun registro.";
        QTest::newRow("project type of a project")
            << "TFdefTiposProjectos" << "tipo_projecto" << "codigo_tipo_projecto"
            << projecto.arg("codigo_tipo_proyecto", "%1") << "Projectos" << "";
    }

    void rowsInUseKeepTheirCode()
    {
        QFETCH(QString, clase);
        QFETCH(QString, maestra);
        QFETCH(QString, codigo);
        QFETCH(QString, referencia);
        QFETCH(QString, uso);
        QFETCH(QString, negativaPropia);
        // Code 7 is in use and code 5 is free in company 01, and company 02 also has a code 7, so
        // every lookup must keep to its own company.
        fx->exec(QStringLiteral("insert into %1 (codigo_compania, %2, descripcion) values ('01', 7, 'En uso'),"
                                " ('01', 5, 'Libre'), ('02', 7, 'Otra')")
                     .arg(maestra, codigo));
        // The referring row for company 01 is what makes code 7 in use.
        fx->exec(referencia.arg(QStringLiteral("01")));
        // The company 02 copy has its own number changed from 90 to 91, so the two referring
        // inserts differ in more than the company.
        fx->exec(referencia.arg(QStringLiteral("02")).replace(QStringLiteral(" 90,"), QStringLiteral(" 91,")));

        MdiFrame marco(registerMasterWindows);
        Dataset &tabla = tablaDe(AbreForma(clase));
        marco.nav.setDataset(&tabla);

        QVERIFY(tabla.locate({codigo}, {7}));
        // Confirmations are answered yes in advance, so a delete that reached "¿Borrar el
        // registro?" would go through; the single refusal expected below shows that the check runs
        // before that question.
        fx->messages->answer(true);
        fx->messages->shown.clear();
        marco.nav.click(Navigator::Delete); // refused before "¿Borrar el registro?" is asked
        // With no refusal of the editor's own, "resource in phases" expects "No se puede borrar el
        // código 7: está en uso en Fases."
        QCOMPARE(fx->messages->texts(),
                 QStringList{negativaPropia.isEmpty()
                                 ? QStringLiteral("No se puede borrar el código 7: está en uso en %1.").arg(uso)
                                 : negativaPropia});
        QCOMPARE(filas(maestra, codigo, 7), 1);

        // Recoding 7 to 8 through the navigator's Post must be refused as well, so code 7 is still
        // stored and no 8 appears.
        tabla.edit();
        tabla.setValue(codigo, 8);
        marco.nav.click(Navigator::Post);
        QCOMPARE(fx->messages->shown.last().text,
                 QStringLiteral("No se puede cambiar el código 7: está en uso en %1.").arg(uso));
        QCOMPARE(filas(maestra, codigo, 7), 1);
        QCOMPARE(filas(maestra, codigo, 8), 0);
        // Cancel drops the refused edit and returns the dataset to browse before the next locate.
        tabla.cancel();

        // A code that no row of the company holds changes freely.
        QVERIFY(tabla.locate({codigo}, {5}));
        // The message count is kept so the check below can show that recoding the free 5 adds no
        // message.
        const int mensajes = int(fx->messages->shown.size());
        tabla.edit();
        tabla.setValue(codigo, 6);
        marco.nav.click(Navigator::Post);
        QCOMPARE(fx->messages->shown.size(), mensajes);
        QCOMPARE(filas(maestra, codigo, 6), 1);
        MdiFrame::cierra();
    }

    // Only company 02 refers to type 7, so delete goes on to the usual confirmation and, answered
    // yes, removes the row.
    void theOtherCompanysRowsDoNotCount()
    {
        fx->exec(QStringLiteral("insert into tipo_recurso (codigo_compania, codigo_tipo_recurso, descripcion)"
                                " values ('01', 7, 'Solo otra compañía')"));
        fx->exec(QStringLiteral("insert into recurso (codigo_compania, codigo_recurso, codigo_tipo_recurso)"
                                " values ('02', 90, 7)"));
        MdiFrame marco(registerMasterWindows);
        Dataset &tabla = tablaDe(AbreForma(QStringLiteral("TFdefTiposRecursos")));
        marco.nav.setDataset(&tabla);
        QVERIFY(tabla.locate({QStringLiteral("codigo_tipo_recurso")}, {7}));
        fx->messages->answer(true);
        marco.nav.click(Navigator::Delete);
        QCOMPARE(fx->messages->texts(), QStringList{QStringLiteral("¿Borrar el registro?")});
        QCOMPARE(filas(QStringLiteral("tipo_recurso"), QStringLiteral("codigo_tipo_recurso"), 7), 0);
        MdiFrame::cierra();
    }
};

// QTEST_MAIN builds the test's main, and the .moc include supplies the meta-object code for the
// Q_OBJECT class in this file.
QTEST_MAIN(TestMasterReferences)
#include "tst_master_references.moc"
