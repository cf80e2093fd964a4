/*
 * Tests the project record against a fixture whose clock is fixed at 2026-03-09 08:05:42. It
 * covers the defaults of new project, phase and detail rows, the next project number per location,
 * and the first save that copies type 7's template phases, activities and other costs. It also
 * checks that a failed copy rolls everything back and that deleting a phase takes its details.
 * initTestCase seeds the phase and template tables once. init empties only the project tables
 * before each test, so every test starts with no projects and its first saved project gets number
 * 1.
 */
#include "datafixture.h"
#include "platform/db/errors.h"
#include "platform/db/transaction.h"
#include "projects/project_documents.h"
#include "projects/project_status.h"
#include "workstations.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <algorithm>
#include <memory>

// The project record: defaults of new rows, numbers, the first save with the
// type's template, and the deletion of a phase.
class TestProjectModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;
    // The scope every default and save uses; count() and the raw queries hard-code the same '01'
    // company and location.
    const ProjectScope scope{QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("01")};
    // Must equal the fixture clock's date, because every date default is compared against it.
    const QDate today{2026, 3, 9};

    // Counts the rows of project 1 in a table. The projecto table names its key codigo_proyecto
    // while the phase tables use codigo_projecto, so callers counting projecto pass that column.
    int count(const QString &table, const QString &projectColumn = QStringLiteral("codigo_projecto")) const
    {
        return fx->scalar(QStringLiteral("select count(*) from %1 where codigo_compania = '01'"
                                         " and codigo_localidad = '01' and %2 = 1")
                              .arg(table, projectColumn))
            .toInt();
    }

    QStringList rows(const QString &sql) const { return fx->rows(sql); }

    // Number 0 is left for saveNewProject to replace. Passing a null QVariant as the type gives a
    // project with no template to copy.
    QVariantMap newProject(const QVariant &type = 7) const
    {
        QVariantMap row = projectDefaults(scope, 0);
        row.insert(QStringLiteral("descripcion"), QStringLiteral("Cocina"));
        row.insert(QStringLiteral("codigo_tipo_proyecto"), type);
        return row;
    }

    // Inserts only the key columns, which is all nextProjectNumber needs to see a number as taken.
    void addProject(const QString &loc, int number)
    {
        fx->exec(QStringLiteral("insert into projecto (codigo_compania, codigo_localidad, codigo_proyecto)"
                                " values ('01', ?, ?)"),
                 {loc, number});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fixing the clock here makes dates and times in defaults and copied rows predictable.
        fx = std::make_unique<DataFixture>(QDateTime(today, QTime(8, 5, 42)));
        // Type 7: phases 10 and 20 (20 with two activities and one other
        // cost); phase 30 has details but is not in the template.
        fx->exec(QStringLiteral("insert into fase (codigo_compania, codigo_fase, descripcion, codigo_recurso)"
                                " values ('01', 10, 'Medición', 4), ('01', 20, 'Instalación', 5)"));
        // The company 02 row for type 7 must never be copied into a company 01 project, which is
        // why only phases 10 and 20 are expected.
        fx->exec(QStringLiteral("insert into tipo_projecto_fase values ('01', 7, 10, 2, 'HR', 150, 300),"
                                " ('01', 7, 20, 8, 'HR', 75.5, 604), ('02', 7, 40, 1, 'HR', 1, 1)"));
        fx->exec(QStringLiteral("insert into tipo_projecto_fase_actividad values ('01', 7, 20, 1, 3, 'HR', 10, 30),"
                                " ('01', 7, 20, 2, 1.5, 'UN', 20, 35), ('01', 7, 30, 9, 1, 'UN', 1, 1)"));
        fx->exec(QStringLiteral("insert into tipo_projecto_fase_otro_costo_gasto values"
                                " ('01', 7, 20, 3, 2, 'VI', 12.25, 24.5), ('01', 7, 30, 9, 1, 'UN', 1, 1)"));
    }
    void cleanupTestCase() { fx.reset(); }
    void init()
    {
        // The fase and template tables are left alone, so the seed from initTestCase serves every
        // test.
        for (const char *table : {"projecto", "projecto_fase", "projecto_fase_actividad", "projecto_fase_material",
                                  "projecto_fase_servicio", "projecto_fase_otro_costo_gasto"})
            fx->exec(QStringLiteral("delete from %1").arg(QString::fromLatin1(table)));
    }

    void newRowsStartWithTheirDefaults()
    {
        // The time default keeps minutes only: 08:05:42 becomes "08:05".
        const QVariantMap project = projectDefaults(scope, 8);
        QCOMPARE(project.value("codigo_proyecto").toInt(), 8);
        QCOMPARE(project.value("codigo_status_projecto").toInt(), ProjectStatus::Nuevo);
        QCOMPARE(project.value("precio_venta").toInt(), 0);
        QCOMPARE(project.value("estado").toString(), "A");
        QCOMPARE(project.value("fecha_inicio_estimada").toDate(), today);
        QCOMPARE(project.value("hora_inicio_estimada").toString(), "08:05");

        const QVariantMap phase = phaseDefaults(scope, 8);
        for (const char *date : {"fecha_inicio_estimada", "fecha_fin_estimada", "fecha_inicio", "fecha_fin"})
            QCOMPARE(phase.value(date).toDate(), today);
        QCOMPARE(phase.value("codigo_status_fase").toInt(), PhaseStatus::Planificada);

        // Material rows carry inventory type "01" and zero wasted and damaged quantities. Servicio
        // rows have the inventory type but no damage column, and Actividad rows have neither.
        const QVariantMap material = phaseDetailDefaults(PhaseDetail::Material, scope, 8, 20);
        QCOMPARE(material.value("codigo_fase").toInt(), 20);
        QCOMPARE(material.value("codigo_tipo_inventario").toString(), "01");
        QCOMPARE(material.value("cantidad_desperdiciada").toInt(), 0);
        QCOMPARE(material.value("cantidad_danada").toInt(), 0);
        QVERIFY(phaseDetailDefaults(PhaseDetail::Servicio, scope, 8, 20).contains("codigo_tipo_inventario"));
        QVERIFY(!phaseDetailDefaults(PhaseDetail::Servicio, scope, 8, 20).contains("cantidad_danada"));
        QVERIFY(!phaseDetailDefaults(PhaseDetail::Actividad, scope, 8, 20).contains("codigo_tipo_inventario"));
        const QVariantMap article = projectArticleDefaults(scope, 8);
        QCOMPARE(article.value("codigo_proyecto").toInt(), 8);
        QCOMPARE(article.value("cantidad_danada").toInt(), 0);
    }

    // With no projects, the first number is 1.
    void numbersFollowTheHighestOfTheLocation()
    {
        QCOMPARE(nextProjectNumber(fx->connection(), "01", "01"), 1);
        for (int n = 1; n <= 7; ++n)
            addProject("01", n);
        addProject("02", 40);
        fx->exec(QStringLiteral("delete from projecto where codigo_proyecto = 5"));
        // Deleting 5 leaves no gap to reuse, and location 02's 40 is ignored, so the answer is 7 +
        // 1 = 8.
        QCOMPARE(nextProjectNumber(fx->connection(), "01", "01"), 8);

        // Shown as 8 while another workstation saves 8: saved as 9.
        QVariantMap row = projectDefaults(scope, nextProjectNumber(fx->connection(), "01", "01"));
        // The number is taken again at save time, so the row prepared with 8 is stored as 9 and
        // save returns that number.
        addProject("01", 8);
        QCOMPARE(saveNewProject(fx->connection(), row), 9);
    }

    void theFirstSaveCopiesTheTypesTemplate()
    {
        QCOMPARE(saveNewProject(fx->connection(), newProject()), 1);
        // Each copied phase takes its resource from fase (4 and 5) and its quantity, unit and cost
        // from the template. All four dates are today and the status is 1.
        QCOMPARE(rows("select codigo_fase, codigo_recurso, cantidad_estimada, codigo_unidad_medida, costo_estimado,"
                      " fecha_inicio_estimada, fecha_fin_estimada, fecha_inicio, fecha_fin, codigo_status_fase"
                      " from projecto_fase where codigo_compania = '01' and codigo_localidad = '01'"
                      " and codigo_projecto = 1 order by codigo_fase"),
                 QStringList({"10|4|2|HR|150|2026-03-09|2026-03-09|2026-03-09|2026-03-09|1",
                              "20|5|8|HR|75.5|2026-03-09|2026-03-09|2026-03-09|2026-03-09|1"}));
        // Only phase 20's activities are copied; phase 30's details are skipped because phase 30
        // is not in the template.
        QCOMPARE(rows("select codigo_fase, codigo_actividad, cantidad_estimada, codigo_unidad_medida, costo_unitario,"
                      " costo_estimado from projecto_fase_actividad where codigo_projecto = 1 order by 2"),
                 QStringList({"20|1|3|HR|10|30", "20|2|1.5|UN|20|35"}));
        QCOMPARE(rows("select codigo_fase, codigo_otro_costo_gasto, cantidad_estimada, codigo_unidad_medida,"
                      " costo_unitario, costo_estimado from projecto_fase_otro_costo_gasto where codigo_projecto = 1"),
                 QStringList({"20|3|2|VI|12.25|24.5"}));
        // The saved project keeps its own description, with status 0 and estado "A".
        QCOMPARE(rows("select descripcion, codigo_status_projecto, estado from projecto"),
                 QStringList({"Cocina|0|A"}));
    }

    void aProjectWithoutTypeHasNoPhases()
    {
        QVariantMap row = newProject(QVariant());
        row.insert(QStringLiteral("costo_estimado"), 999); // its cost is its phases', none
        QCOMPARE(saveNewProject(fx->connection(), row), 1);
        QCOMPARE(count("projecto", "codigo_proyecto"), 1);
        QCOMPARE(count("projecto_fase"), 0);
        // The typed 999 is not stored; with no phases the cost is 0.
        QCOMPARE(rows("select costo_estimado from projecto"), QStringList{"0"});
    }

    void aFailedCopyLeavesNoProject()
    {
        // A row left behind by a project deleted in the database collides
        // with the copy of the template.
        fx->exec(QStringLiteral("insert into projecto_fase_otro_costo_gasto (codigo_compania, codigo_localidad,"
                                " codigo_projecto, codigo_fase, codigo_otro_costo_gasto) values ('01', '01', 1, 20, 3)"));
        // The stray row holds the key (1, 20, 3) that the copy needs, so the save throws. The
        // project, phase and activity rows are all gone afterwards and no transaction remains
        // open, which shows the header and the copy commit or roll back together.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, saveNewProject(fx->connection(), newProject()));
        QCOMPARE(count("projecto", "codigo_proyecto"), 0);
        QCOMPARE(count("projecto_fase"), 0);
        QCOMPARE(count("projecto_fase_actividad"), 0);
        QVERIFY(!Transaction::isActive(fx->connection()));
    }

    void deletingAPhaseTakesItsDetails()
    {
        QCOMPARE(saveNewProject(fx->connection(), newProject()), 1);
        fx->exec(QStringLiteral("insert into projecto_fase_material (codigo_compania, codigo_localidad,"
                                " codigo_projecto, codigo_fase, item) values ('01', '01', 1, 20, 1), ('01', '01', 1, 10, 1)"));
        fx->exec(QStringLiteral("insert into projecto_fase_servicio (codigo_compania, codigo_localidad,"
                                " codigo_projecto, codigo_fase, item) values ('01', '01', 1, 20, 1)"));

        // Phase 20's details go from every detail table, but the phase row itself and phase 10's
        // material stay.
        deletePhaseDetails(fx->connection(), scope, 1, 20);
        for (const char *table : {"projecto_fase_actividad", "projecto_fase_servicio", "projecto_fase_otro_costo_gasto"})
            QCOMPARE(count(QString::fromLatin1(table)), 0);
        QCOMPARE(rows("select codigo_fase from projecto_fase_material"), QStringList{"10"});
        QCOMPARE(rows("select codigo_fase from projecto_fase order by codigo_fase"), (QStringList{"10", "20"}));
    }

    void twoWorkstationsNeverSaveTheSameNumber()
    {
        // The check needs real concurrent connections.
        if (!TestDatabase::postgres())
            QSKIP("SQLite serves one workstation; concurrency is checked on PostgreSQL");
        constexpr int PerWorkstation = 60;
        std::vector<int> taken[2];
        const QVariantMap row = newProject();
        // Each run of the lambda gets a connection and an index n of 0 or 1, so each workstation
        // fills its own list of taken numbers.
        const QString failures = onTwoWorkstations(fx->db, [&](QSqlDatabase &db, int n) {
            for (int i = 0; i < PerWorkstation; ++i)
                taken[n].push_back(saveNewProject(db, row));
        });
        QVERIFY2(failures.isEmpty(), qPrintable(failures));
        std::vector<int> all = taken[0];
        all.insert(all.end(), taken[1].begin(), taken[1].end());
        std::sort(all.begin(), all.end());
        // After sorting, the 120 numbers must be exactly 1 to 120: no duplicate and no gap.
        for (int i = 0; i < int(all.size()); ++i)
            QCOMPARE(all[i], i + 1);
        // Every project of type 7 copies two phases, so 2 × 2 × 60 = 240 phase rows.
        QCOMPARE(fx->scalar("select count(*) from projecto_fase").toInt(), 2 * 2 * PerWorkstation);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestProjectModel)
#include "tst_project_model.moc"
