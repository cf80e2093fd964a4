#include "datafixture.h"
#include "platform/db/errors.h"
#include "projects/project_editor.h"
#include "projects/project_status.h"
#include "workstations.h"

#include <QtTest>

#include <memory>

// The project editors' rows: a new project, its first save, the phases and
// their details following, the project's cost, and who may change what.
class TestProjectEditor : public QObject
{
    Q_OBJECT

    // The clock is fixed once the demo is loaded.
    struct Fixture : DataFixture
    {
        Fixture() : DataFixture(TestDatabase::Content::Demo) {}
        const FixedClock clock{QDateTime(QDate(2026, 3, 9), QTime(8, 5))};
    };
    std::unique_ptr<Fixture> fx;

    std::unique_ptr<ProjectEditor> editor(bool administracion = false, bool usrAdministrador = true)
    {
        auto e = std::make_unique<ProjectEditor>(fx->dm.puntoventa(), sessionProjectScope(),
                                                 ProjectEditor::Options{administracion, usrAdministrador});
        e->open();
        return e;
    }

    int highest() const
    {
        return fx->db.scalar("select max(codigo_proyecto) from projecto where codigo_compania = '01'"
                             " and codigo_localidad = '01'")
            .toInt();
    }

    // A new closed quotation of `client` with quotation 2's lines, in no
    // project yet; answers its number.
    int closedQuotation(const QString &client)
    {
        const int number = fx->db.scalar("select max(cot_codigo) + 1 from cotizaciones where cia_codigo = '01'"
                                         " and loc_codigo = '01' and tdo_codigo = 'COT'")
                               .toInt();
        fx->db.exec("insert into cotizaciones (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, clt_codigo, cot_concepto,"
                    " mon_codigo, mon_tasa, cot_ind_cerrada, cot_estado)"
                    " values ('01', '01', 'COT', ?, ?, 'Ventana del pasillo', 'RD', 1, 'S', 'P')",
                    {number, client});
        fx->db.exec("insert into cotizaciones_detalle (cia_codigo, loc_codigo, tdo_codigo, cot_codigo, dco_item,"
                    " tpi_codigo, art_codigo, alm_codigo, dco_cantidad, dco_cantidad_articulo, dco_largo, dco_ancho,"
                    " dco_precio, dco_estado) select cia_codigo, loc_codigo, tdo_codigo, ?, dco_item, tpi_codigo,"
                    " art_codigo, alm_codigo, dco_cantidad, dco_cantidad_articulo, dco_largo, dco_ancho, dco_precio,"
                    " dco_estado from cotizaciones_detalle where cia_codigo = '01' and loc_codigo = '01'"
                    " and tdo_codigo = 'COT' and cot_codigo = 2",
                    {number});
        return number;
    }

    static QString refusal(const std::function<void()> &step)
    {
        try {
            step();
        } catch (const UserError &error) {
            return error.message();
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        fx = std::make_unique<Fixture>();
    }
    void cleanupTestCase() { fx.reset(); }
    void init()
    {
        fx->messages = &ScriptedMessages::install(); // no answer left by the test before
        session().AbiertoDesdeForma = false;
        session().ClienteTraspaso.clear();
    }

    // The demo company's projects cost what their phases add up to, as the
    // editors keep them.
    void theDemoProjectsCostTheirPhases()
    {
        const TestDatabase demo(TestDatabase::Content::Demo);
        const QString differing = demo.scalar(
            "select min(p.codigo_compania || '/' || p.codigo_localidad || '/' || p.codigo_proyecto) from projecto p"
            " where p.costo_estimado <> (select coalesce(sum(f.costo_estimado), 0) from projecto_fase f"
            " where f.codigo_compania = p.codigo_compania and f.codigo_localidad = p.codigo_localidad"
            " and f.codigo_projecto = p.codigo_proyecto)").toString();
        QVERIFY2(differing.isEmpty(), qPrintable(differing));
    }

    void aNewProjectIsSavedWithItsTemplate()
    {
        auto e = editor();
        Dataset &p = e->projecto();
        QCOMPARE(p.state(), Dataset::State::Insert);
        QCOMPARE(p.integer("codigo_proyecto"), highest() + 1);
        QCOMPARE(p.integer("codigo_status_projecto"), ProjectStatus::Nuevo);
        QCOMPARE(p.text("hora_inicio_estimada"), "08:05");
        QVERIFY(!e->phasesEnabled());

        p.setValue("descripcion", "Ventanas del local");
        p.setValue("codigo_tipo_proyecto", 1);
        p.post();
        QCOMPARE(p.integer("codigo_proyecto"), highest());
        QVERIFY(e->phasesEnabled());
        QCOMPARE(e->fases().recordCount(), 4); // the four phases of type 1
        QCOMPARE(e->fases().integer("codigo_status_fase"), PhaseStatus::Planificada);
        // Its cost is its phases' from the first save: 500 + 350 + 450 + 0.
        QCOMPARE(fx->db.scalar("select costo_estimado from projecto where codigo_compania = '01'"
                               " and codigo_localidad = '01' and codigo_proyecto = ?", {highest()}).toDouble(),
                 1300.0);
        QCOMPARE(p.number("costo_estimado"), 1300.0);

        // Saved again: nothing more is copied.
        p.edit();
        p.setValue("descripcion", "Ventanas del local comercial");
        p.post();
        QCOMPARE(fx->db.scalar("select count(*) from projecto_fase where codigo_compania = '01'"
                               " and codigo_localidad = '01' and codigo_projecto = ?", {highest()}).toInt(), 4);
    }

    void aNewProjectImportsAClosedQuotation()
    {
        auto e = editor();
        Dataset &p = e->projecto();
        p.setValue("descripcion", "Puerta de recepción");
        p.setValue("codigo_tipo_proyecto", 1);
        p.setValue("codigo_tipo_documento", "COT");
        p.setValue("numero_documento", 4); // rejected: the row stays as typed
        QCOMPARE(refusal([&] { e->importQuotation(); }), QuotationImportText::Rechazada);
        QCOMPARE(p.state(), Dataset::State::Insert);

        p.setValue("numero_documento", 2);
        fx->messages->answer(true); // the quotation's client has project 20 open: go on
        const QuotationImport done = e->importQuotation();
        QCOMPARE(done.articles, 2);
        QCOMPARE(p.state(), Dataset::State::Browse);
        QCOMPARE(p.integer("codigo_proyecto"), highest());
        QCOMPARE(p.text("codigo_cliente"), "2");
        QCOMPARE(fx->messages->texts(), QStringList{ProjectEditorText::ProjectosPendientes});
        QCOMPARE(p.text("comentario_ventas"), "Puerta de cristal templado para la recepción.");
        QCOMPARE(e->articulos().recordCount(), 2);
        QCOMPARE(e->fases().recordCount(), 4); // the template came with the first save
        // The installation, a service, went to the first phase as well.
        QCOMPARE(done.services, 1);

        // Another new project naming the same quotation is refused.
        auto other = editor();
        other->projecto().setValue("descripcion", "Otra");
        other->projecto().setValue("codigo_tipo_documento", "COT");
        other->projecto().setValue("numero_documento", 2);
        QCOMPARE(refusal([&] { other->importQuotation(); }),
                 QuotationImportText::YaIncluida + QString::number(highest()));

        // Leaving the number again on the project that holds it adds nothing.
        const int project = p.integer("codigo_proyecto");
        const auto lines = [&] {
            return fx->db.scalar("select (select count(*) from proyecto_articulo where codigo_compania = '01'"
                                 " and codigo_localidad = '01' and codigo_proyecto = ?)"
                                 " + (select count(*) from projecto_fase_servicio where codigo_compania = '01'"
                                 " and codigo_localidad = '01' and codigo_projecto = ?)",
                                 {project, project})
                .toInt();
        };
        // Leaving it unchanged does nothing at all, also with the row in editing.
        const int imported = lines();
        fx->messages->shown.clear();
        QCOMPARE(refusal([&] { e->importQuotation(); }), QString());
        p.edit();
        p.setValue("descripcion", "Puerta de recepción y ventana");
        QCOMPARE(refusal([&] { e->importQuotation(); }), QString());
        p.cancel();
        QCOMPARE(lines(), imported);
        QVERIFY(fx->messages->shown.isEmpty());

        // Quotation 3 next, then back to 2: 3 comes in, 2, which the project
        // holds already, not a second time and without a word.
        p.edit();
        p.setValue("numero_documento", 3);
        fx->messages->answer(true); // client 3 has project 2 open: go on
        QCOMPARE(e->importQuotation().articles, 1);
        QCOMPARE(fx->messages->texts(), QStringList{ProjectEditorText::ProjectosPendientes});
        fx->messages->shown.clear();
        p.edit();
        p.setValue("numero_documento", 2);
        QVERIFY(!e->quotationPending());
        QCOMPARE(refusal([&] { e->importQuotation(); }), QString());
        QVERIFY(fx->messages->shown.isEmpty());
        p.cancel();
        QCOMPARE(lines(), imported + 1);
        QCOMPARE(e->articulos().recordCount(), 3);
    }

    // The client's questions are asked while the project is typed, never
    // again by its first save nor while the import's transaction is open.
    void noQuestionWhileTheImportSavesTheProject()
    {
        const int cotizacion = closedQuotation("2");
        auto e = editor();
        Dataset &p = e->projecto();
        p.setValue("descripcion", "Ventana del pasillo");
        p.setValue("codigo_tipo_proyecto", 1);
        p.setValue("codigo_cliente", "2");
        fx->messages->answer(true); // pending invoices: go on
        fx->messages->answer(true); // open projects: go on
        QCOMPARE(e->checkClient(), ProjectEditor::ClientCheck::Ok);
        const int asked = int(fx->messages->shown.size());
        QVERIFY(asked >= 1);

        p.setValue("codigo_tipo_documento", "COT");
        p.setValue("numero_documento", cotizacion);
        const QuotationImport done = e->importQuotation(); // a question now would be answered No
        QCOMPARE(fx->messages->shown.size(), asked);
        QCOMPARE(done.articles, 2);
        QCOMPARE(p.state(), Dataset::State::Browse);
        QCOMPARE(e->fases().recordCount(), 4); // the phases just copied stay on screen
        QCOMPARE(e->articulos().recordCount(), 2);

        // The first save without an import asks nothing again either.
        auto plain = editor();
        plain->projecto().setValue("descripcion", "Sin cotización");
        plain->projecto().setValue("codigo_tipo_proyecto", 1);
        plain->projecto().setValue("codigo_cliente", "2");
        fx->messages->answer(true);
        fx->messages->answer(true);
        plain->checkClient();
        const int before = int(fx->messages->shown.size());
        plain->projecto().post();
        QCOMPARE(fx->messages->shown.size(), before);
        QCOMPARE(plain->fases().recordCount(), 4);
    }

    // A quotation of another client gives the project that client: once
    // the import is stored, the client's name comes, then the client's
    // questions, as for a client typed; the creation window also gives a
    // project without e-mail the client's. The quotation's own client,
    // typed first, is asked about no more.
    void aClientTheQuotationBringsIsCheckedAsTyped_data()
    {
        QTest::addColumn<bool>("administracion");
        QTest::addColumn<QString>("typed"); // the client typed before the quotation
        QTest::addColumn<QStringList>("after"); // what the import makes known, in order
        QTest::addColumn<QString>("stored"); // client and e-mail
        const QString maria = QStringLiteral("María Rodríguez Peña");
        const QStringList both{maria, ProjectEditorText::FacturasPendientes, ProjectEditorText::ProjectosPendientes};
        QTest::newRow("another client typed") << false << "3" << both << "1|jm.fernandez@example.com";
        QTest::newRow("no client typed") << false << "" << both << "1|maria.rodriguez@example.com";
        QTest::newRow("the quotation's client typed") << false << "1" << QStringList() << "1|maria.rodriguez@example.com";
        QTest::newRow("administration, another client typed")
            << true << "3" << QStringList{maria, ProjectEditorText::ProjectosPendientes} << "1|";
    }
    void aClientTheQuotationBringsIsCheckedAsTyped()
    {
        QFETCH(bool, administracion);
        QFETCH(QString, typed);
        const int cotizacion = closedQuotation("1");
        auto e = editor(administracion, true);
        Dataset &p = e->projecto();
        p.setValue("descripcion", "Ventanas adicionales");
        p.setValue("codigo_tipo_proyecto", 1);
        if (!typed.isEmpty()) {
            p.setValue("codigo_cliente", typed);
            fx->messages->answer(true);
            fx->messages->answer(true);
            e->checkClient();
            fx->messages = &ScriptedMessages::install();
        }
        QStringList after;
        connect(e.get(), &ProjectEditor::clientNamed, this, [&after](const QString &name) { after << name; });
        for (int question = 0; question < 2; ++question)
            fx->messages->answer(true, [&] { after << fx->messages->texts().constLast(); });
        p.setValue("codigo_tipo_documento", "COT");
        p.setValue("numero_documento", cotizacion);
        QCOMPARE(e->importQuotation().articles, 2);
        QTEST(after, "after");
        QCOMPARE(p.state(), Dataset::State::Browse);
        QTEST(fx->db.scalar("select codigo_cliente || '|' || coalesce(email, '') from projecto"
                            " where codigo_compania = '01' and codigo_localidad = '01' and codigo_proyecto = ?",
                            {p.integer("codigo_proyecto")})
                  .toString(),
              "stored");
        QCOMPARE(p.text("codigo_cliente"), QStringLiteral("1"));
    }

    // 1,000 pieces of 10 x 10 x 1 by size: the factor is kept as its column
    // stores it (0.6944) and the quantity follows from it, on every engine.
    void projectArticlesComputeFromTheStoredFactor_data()
    {
        QTest::addColumn<int>("piezas");
        QTest::addColumn<double>("factor");
        QTest::addColumn<double>("cantidad");
        QTest::addColumn<double>("total");
        QTest::newRow("1,000 pieces") << 1000 << 0.6944 << 694.40 << 694.40;
        QTest::newRow("4 pieces") << 4 << 0.6944 << 2.78 << 2.78;
        QTest::newRow("3 pieces") << 3 << 0.6944 << 2.08 << 2.08;
    }
    void projectArticlesComputeFromTheStoredFactor()
    {
        QFETCH(int, piezas);
        auto e = editor(true, true);
        fx->messages->answer(true);
        QVERIFY(e->findProject(20));
        Dataset &a = e->articulos();
        a.insert();
        a.setValue("codigo_articulo", "AL-001");
        for (const auto &[field, value] : {std::pair{"cantidad_dimension", piezas}, std::pair{"largo", 10},
                                           std::pair{"ancho", 10}, std::pair{"alto", 1}, std::pair{"costo_unitario", 1}})
            a.setValue(field, value);
        e->recalculateArticle();
        QTEST(a.number("factor_dimension"), "factor");
        QTEST(a.number("cantidad_estimada"), "cantidad");
        QTEST(a.number("costo_total_estimado"), "total");
        a.post();
        const auto stored = [&](const char *column) {
            return fx->db.scalar(QStringLiteral("select %1 from proyecto_articulo where codigo_compania = '01'"
                                                " and codigo_localidad = '01' and codigo_proyecto = 20 and item = ?")
                                     .arg(QLatin1String(column)),
                                 {a.value("item")})
                .toString();
        };
        // As the decimal text the column holds: 0.69444... would read 0.6944444444.
        QFETCH(double, factor);
        QFETCH(double, cantidad);
        QCOMPARE(stored("factor_dimension").toDouble(), factor);
        QVERIFY2(stored("factor_dimension").size() <= 6, qPrintable(stored("factor_dimension")));
        QCOMPARE(stored("cantidad_estimada").toDouble(), cantidad);
        a.remove();
    }

    void phaseCostsAddUpInTheProject()
    {
        auto e = editor();
        e->projecto().setValue("descripcion", "Sin tipo");
        e->projecto().post();
        Dataset &fases = e->fases();
        for (const auto &[fase, costo] : {std::pair{1, 50}, std::pair{2, 100}}) {
            fases.insert();
            fases.setValue("codigo_fase", fase);
            fases.setValue("costo_estimado", costo);
            fases.post();
        }
        QCOMPARE(e->projecto().number("costo_estimado"), 150.0);

        e->materiales().insert();
        e->materiales().setValue("codigo_articulo", "X");
        e->materiales().post();
        QCOMPARE(e->materiales().integer("item"), 1);
        QCOMPARE(e->materiales().number("cantidad_danada"), 0.0);

        fases.locate({"codigo_fase"}, {2});
        fases.remove();
        QCOMPARE(e->projecto().number("costo_estimado"), 50.0);
        QCOMPARE(fx->db.scalar("select costo_estimado from projecto where codigo_compania = '01'"
                               " and codigo_localidad = '01' and codigo_proyecto = ?", {highest()}).toDouble(), 50.0);
        QCOMPARE(fx->db.scalar("select count(*) from projecto_fase_material where codigo_projecto = ?", {highest()})
                     .toInt(),
                 0);
    }

    // Two workstations show project 2 (phases 1, 3 and 8 at 500, 450 and 0)
    // and each saves a different phase over rows the other changed since:
    // the project's cost is the sum of the phases as stored after every
    // save, whatever the workstation saving showed of the other phases, and
    // the saving workstation shows it.
    void theProjectCostSumsItsPhasesAsStored()
    {
        QSqlDatabase other = fx->db.connect(QStringLiteral("workstationB"));
        const auto stored = [&](const char *sql) {
            return fx->db.scalar(QString::fromLatin1(sql), {2}).toDouble();
        };
        const auto cost = [&] {
            return stored("select costo_estimado from projecto where codigo_compania = '01'"
                          " and codigo_localidad = '01' and codigo_proyecto = ?");
        };
        const auto phases = [&] {
            return stored("select sum(costo_estimado) from projecto_fase where codigo_compania = '01'"
                          " and codigo_localidad = '01' and codigo_projecto = ?");
        };
        auto a = editor();
        auto b = std::make_unique<ProjectEditor>(other, sessionProjectScope(), ProjectEditor::Options{false, true});
        b->open();
        QVERIFY(a->findProject(2));
        QVERIFY(b->findProject(2));
        const auto setPhase = [&](ProjectEditor &e, int fase, double costo) {
            QVERIFY(e.fases().locate({"codigo_fase"}, {fase}));
            e.fases().edit();
            e.fases().setValue("costo_estimado", costo);
            e.fases().post();
        };

        setPhase(*a, 1, 600);
        QCOMPARE(cost(), 1050.0);
        setPhase(*b, 3, 550); // B still shows phase 1 at 500
        QCOMPARE(cost(), 1150.0);
        QCOMPARE(b->projecto().number("costo_estimado"), 1150.0);
        // Another workstation's change of the project itself refuses no phase.
        b->projecto().edit();
        b->projecto().setValue("observacion", "Llamar antes de llegar.");
        b->projecto().post();
        setPhase(*a, 1, 700); // A still shows phase 3 at 450
        QCOMPARE(cost(), 1250.0);
        QCOMPARE(a->projecto().number("costo_estimado"), 1250.0);
        setPhase(*a, 1, 710.25); // twice in a row from one workstation
        QCOMPARE(cost(), 1260.25);
        // B's writes of phase 1, still shown at 500, are refused; B shows
        // the cost as stored all the same.
        const QString changed =
            QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique.");
        QCOMPARE(b->projecto().number("costo_estimado"), 1150.0);
        QVERIFY(b->fases().locate({"codigo_fase"}, {1}));
        QCOMPARE(refusal([&] { b->fases().remove(); }), changed);
        QCOMPARE(cost(), 1260.25);
        QCOMPARE(b->projecto().number("costo_estimado"), 1260.25);
        setPhase(*a, 1, 720);
        QVERIFY(b->fases().locate({"codigo_fase"}, {1}));
        b->fases().edit();
        b->fases().setValue("costo_estimado", 800);
        QCOMPARE(refusal([&] { b->fases().post(); }), changed);
        b->fases().cancel();
        QCOMPARE(cost(), 1270.0);
        QCOMPARE(b->projecto().number("costo_estimado"), 1270.0);
        QVERIFY(b->fases().locate({"codigo_fase"}, {8}));
        b->fases().remove();
        QCOMPARE(cost(), 1270.0);
        QCOMPARE(cost(), phases());
        QCOMPARE(b->projecto().number("costo_estimado"), 1270.0);
        QVERIFY(fx->messages->shown.isEmpty());
        // Other projects keep their stored cost.
        QCOMPARE(fx->db.scalar("select costo_estimado from projecto where codigo_compania = '01'"
                               " and codigo_localidad = '01' and codigo_proyecto = 1").toDouble(), 1300.0);
        b.reset();
    }

    // A phase another workstation changed since the editor read it (the
    // board started it) is not deleted: refused, it keeps its details and
    // the project its cost.
    void aPhaseChangedElsewhereIsNotDeleted()
    {
        auto e = editor();
        e->projecto().setValue("descripcion", "Sin tipo");
        e->projecto().post();
        const int proyecto = highest();
        Dataset &fases = e->fases();
        fases.insert();
        fases.setValue("codigo_fase", 1);
        fases.setValue("costo_estimado", 50);
        fases.post();
        e->materiales().insert();
        e->materiales().setValue("codigo_articulo", "X");
        e->materiales().post();
        fx->db.exec("update projecto_fase set codigo_status_fase = 2 where codigo_compania = '01'"
                    " and codigo_localidad = '01' and codigo_projecto = ?",
                    {proyecto});
        QCOMPARE(refusal([&] { fases.remove(); }),
                 QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        for (const char *table : {"projecto_fase", "projecto_fase_material"})
            QCOMPARE(fx->db.scalar(QStringLiteral("select count(*) from %1 where codigo_projecto = ?")
                                       .arg(QLatin1String(table)),
                                   {proyecto})
                         .toInt(),
                     1);
        QCOMPARE(fx->db.scalar("select costo_estimado from projecto where codigo_compania = '01'"
                               " and codigo_localidad = '01' and codigo_proyecto = ?", {proyecto}).toDouble(), 50.0);
    }

    // Two workstations with the same phase (or project) open each add a
    // line: the second takes the item after the first one's, not the one
    // its own rows, read before, would give.
    void linesTakeTheNextItemStored_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::newRow("materiales") << "materiales";
        QTest::newRow("servicios") << "servicios";
        QTest::newRow("articulos") << "articulos";
    }
    void linesTakeTheNextItemStored()
    {
        QFETCH(QString, lista);
        const auto lines = [&](ProjectEditor &e) -> Dataset & {
            return lista == u"materiales" ? e.materiales() : lista == u"servicios" ? e.servicios() : e.articulos();
        };
        auto first = editor();
        first->projecto().setValue("descripcion", "Dos estaciones");
        first->projecto().post();
        const int proyecto = first->projecto().integer("codigo_proyecto");
        first->fases().insert();
        first->fases().setValue("codigo_fase", 1);
        first->fases().post();
        auto second = editor();
        QVERIFY(second->findProject(proyecto));
        QCOMPARE(second->fases().recordCount(), 1);
        QCOMPARE(lines(*second).recordCount(), 0);
        for (ProjectEditor *e : {first.get(), second.get()}) {
            Dataset &line = lines(*e);
            line.insert();
            line.setValue("codigo_articulo", "CR-001");
            line.post();
        }
        QCOMPARE(lines(*first).integer("item"), 1);
        QCOMPARE(lines(*second).integer("item"), 2);
    }

    void refusals()
    {
        auto e = editor();
        e->projecto().setValue("descripcion", "Estados");
        e->projecto().post();
        QCOMPARE(refusal([&] { e->projecto().remove(); }), ProjectEditorText::NoBorrar);

        e->projecto().edit();
        e->projecto().setValue("codigo_status_projecto", ProjectStatus::Cerrado);
        QCOMPARE(refusal([&] { e->projecto().post(); }), ProjectEditorText::StatusDeProceso);
        e->projecto().cancel();

        e->fases().insert();
        e->fases().setValue("codigo_fase", 1);
        e->fases().setValue("codigo_status_fase", PhaseStatus::Terminada);
        QCOMPARE(refusal([&] { e->fases().post(); }), ProjectEditorText::StatusDeProceso);
    }

    void onlyAdministratorsChangeExistingMaterials()
    {
        const int proyecto = [&] {
            auto admin = editor();
            admin->projecto().post();
            admin->fases().insert();
            admin->fases().setValue("codigo_fase", 1);
            admin->fases().post();
            admin->materiales().insert();
            admin->materiales().post();
            return admin->projecto().integer("codigo_proyecto");
        }();
        auto e = editor(false, false);
        QVERIFY(e->findProject(proyecto));
        QCOMPARE(refusal([&] { e->materiales().edit(); }), ProjectEditorText::SinAcceso);
        QCOMPARE(refusal([&] { e->materiales().remove(); }), ProjectEditorText::SinAcceso);
        QCOMPARE(e->materiales().recordCount(), 1);
        QCOMPARE(refusal([&] { e->materiales().insert(); }), QString());
    }

    void theAdministrationWindowGuardsNonAdministrators()
    {
        auto e = editor(true, false);
        QCOMPARE(fx->messages->texts(), QStringList{ProjectEditorText::SinAcceso});
        QVERIFY(!e->projecto().isEditing());
        QVERIFY(e->findProject(1));
        QVERIFY(!e->findProject(999999));
        QCOMPARE(e->projecto().integer("codigo_proyecto"), 1);
        for (Dataset *ds : {&e->projecto(), &e->fases(), &e->materiales(), &e->articulos()})
            QCOMPARE(refusal([&] { ds->insert(); }), ProjectEditorText::SinAcceso);
        QCOMPARE(refusal([&] { e->projecto().edit(); }), ProjectEditorText::SinAcceso);
        QCOMPARE(refusal([&] { e->fases().remove(); }), ProjectEditorText::SinAcceso);
        QCOMPARE(refusal([&] { e->actividades().insert(); }), QString());
        // Passing through the quotation of the project shown, which such a
        // user cannot change, tells nothing and imports nothing.
        fx->messages->shown.clear();
        QCOMPARE(refusal([&] { e->importQuotation(); }), QString());
        QVERIFY(fx->messages->shown.isEmpty());
    }

    void aHandOverStartsOneNewProject()
    {
        auto e = editor();
        e->projecto().setValue("descripcion", "Escrito a medias");
        session().AbiertoDesdeForma = true;
        session().ClienteTraspaso = "2";
        for (int i = 0; i < 4; ++i)
            fx->messages->answer(true); // go on despite pending invoices or open projects
        const int before = highest();
        QVERIFY(e->takeHandOver());
        QCOMPARE(highest(), before + 1); // the half-typed project was saved first
        QCOMPARE(e->projecto().state(), Dataset::State::Insert);
        QCOMPARE(e->projecto().text("codigo_cliente"), "2");
        QCOMPARE(e->projecto().text("descripcion"), e->clientName());
        QVERIFY(!e->clientName().isEmpty());
        QVERIFY(!e->takeHandOver()); // coming back to the window keeps the row
        // The client is the editor's now: no other window takes it as its own.
        QVERIFY(session().ClienteTraspaso.isEmpty());
        e->projecto().cancel();
        e->projecto().insert(); // another new row, still for the client handed over
        QCOMPARE(e->projecto().text("codigo_cliente"), "2");

        // Declining to go on despite the client's open projects keeps the new row with the name.
        e->projecto().cancel();
        session().AbiertoDesdeForma = true;
        session().ClienteTraspaso = "2";
        fx->messages->answer(true);  // pending invoices: go on
        fx->messages->answer(false); // open projects: no
        QVERIFY(e->takeHandOver());
        QCOMPARE(e->projecto().state(), Dataset::State::Insert);
        QCOMPARE(e->projecto().text("descripcion"), e->clientName());
    }

    void materialLinesComputeAsTyped()
    {
        auto e = editor();
        fx->messages->answer(true); // go on despite the client's pending invoices
        QVERIFY(e->findProject(20));
        QVERIFY(e->fases().locate({"codigo_fase"}, {2}));
        Dataset &m = e->materiales();
        QCOMPARE(m.recordCount(), 3);
        m.insert();
        m.setValue("codigo_articulo", "CR-002");
        e->materialArticleChosen();
        QCOMPARE(m.number("precio_venta"), 5200.0);
        QCOMPARE(m.number("costo_unitario"), 3850.0); // last cost in the phase's warehouse
        for (const auto &[field, value] : {std::pair{"cantidad_dimension", 13}, std::pair{"largo", 30},
                                           std::pair{"ancho", 20}, std::pair{"alto", 1}})
            m.setValue(field, value);
        e->recalculateMaterial();
        QCOMPARE(m.number("factor_dimension"), 6.0);
        QCOMPARE(m.number("cantidad_estimada"), 3.0);
        QCOMPARE(m.number("costo_estimado"), 11550.0);

        fx->messages->shown.clear();
        m.setValue("largo", 100); // longer than the sheet
        e->recalculateMaterial();
        QCOMPARE(fx->messages->shown.size(), 1);
        QCOMPARE(m.number("factor_dimension"), 6.0);
        QCOMPARE(m.number("cantidad_estimada"), 3.0);
        m.cancel();
    }

    // A line the board priced (both totals stored) changed here is read at
    // its new total; a line only this editor wrote keeps the board's column
    // empty.
    void aChangedMaterialLineIsReadAtItsNewTotal()
    {
        auto e = editor();
        fx->messages->answer(true); // go on despite the client's pending invoices
        QVERIFY(e->findProject(20));
        QVERIFY(e->fases().locate({"codigo_fase"}, {2}));
        Dataset &m = e->materiales();
        const auto stored = [&](int item) {
            return fx->db
                .scalar("select coalesce(costo_total_estimado, costo_estimado) || '|'"
                        " || coalesce(cast(costo_total_estimado as varchar(20)), 'null')"
                        " from projecto_fase_material where codigo_compania = '01' and codigo_localidad = '01'"
                        " and codigo_projecto = 20 and codigo_fase = 2 and item = ?",
                        {item})
                .toString();
        };
        const auto totalOf = [&](const QString &text) { return text.section(u'|', 0, 0).toDouble(); };
        QVERIFY(m.locate({"item"}, {3})); // AL-002: 6 at 1,550
        m.edit();
        m.setValue("cantidad_estimada", 7);
        e->recalculateMaterial();
        m.post();
        QCOMPARE(totalOf(stored(3)), 10850.0);
        QCOMPARE(stored(3).section(u'|', 1).toDouble(), 10850.0);
        m.edit();
        m.setValue("cantidad_estimada", 6);
        e->recalculateMaterial();
        m.post();
        QCOMPARE(totalOf(stored(3)), 9300.0);

        m.insert();
        m.setValue("codigo_articulo", "AL-002");
        m.setValue("costo_unitario", 1550);
        m.setValue("cantidad_estimada", 2);
        e->recalculateMaterial();
        m.post();
        const int item = m.integer("item");
        QCOMPARE(totalOf(stored(item)), 3100.0);
        QCOMPARE(stored(item).section(u'|', 1), QStringLiteral("null"));
        m.remove();
    }

    // Another workstation writes item 4 of the phase while this one saves a
    // new line: the key refuses the item both took, and the line is written
    // under the next one.
    void aNewLineRefusedByTheKeyTakesTheNextItem()
    {
        if (!TestDatabase::postgres())
            QSKIP("SQLite serves one workstation; concurrency is checked on PostgreSQL");
        auto e = editor();
        fx->messages->answer(true); // go on despite the client's pending invoices
        QVERIFY(e->findProject(20));
        QVERIFY(e->fases().locate({"codigo_fase"}, {2}));
        Dataset &m = e->materiales();
        m.insert();
        m.setValue("codigo_articulo", "AL-002");
        m.setValue("cantidad_estimada", 1);

        const QString refused = whileAnotherWorkstationWrites(
            fx->db,
            "insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
            " item, codigo_tipo_inventario, codigo_articulo, cantidad_estimada) values"
            " ('01', '01', 20, 2, 4, '01', 'AC-001', 2)", // while this workstation reads item 3 as the highest
            [&] { m.post(); });
        const QStringList stored = fx->rows("select item, codigo_articulo from projecto_fase_material"
                                            " where codigo_projecto = 20 and codigo_fase = 2 and item > 3 order by item");
        fx->db.exec("delete from projecto_fase_material where codigo_projecto = 20 and codigo_fase = 2 and item > 3");
        QVERIFY2(refused.isEmpty(), qPrintable(refused));
        QCOMPARE(stored, (QStringList{"4|AC-001", "5|AL-002"}));
        QCOMPARE(m.integer("item"), 5);
    }

    void projectArticlesTakeACostOnlyWhenTheyHaveNone()
    {
        auto e = editor(true, true);
        fx->messages->answer(true);
        QVERIFY(e->findProject(20));
        Dataset &a = e->articulos();
        a.insert();
        a.setValue("codigo_articulo", "AL-001");
        e->projectArticlePrice();
        QCOMPARE(a.number("precio_venta"), 1850.0);
        for (const auto &[field, value] : {std::pair{"cantidad_dimension", 4}, std::pair{"largo", 10},
                                           std::pair{"ancho", 10}, std::pair{"alto", 1}})
            a.setValue(field, value);
        e->recalculateArticle();
        QCOMPARE(a.number("costo_unitario"), 1210.0); // warehouse 01 before 02
        QCOMPARE(a.number("cantidad_estimada"), 2.78);
        QCOMPARE(a.number("costo_total_estimado"), 3363.8);
        a.setValue("costo_unitario", 12.5);
        e->recalculateArticle();
        QCOMPARE(a.number("costo_unitario"), 12.5);
        QCOMPARE(a.number("costo_total_estimado"), 34.75);
        a.cancel();
    }

    void openingAProjectReadsEachTableOnce()
    {
        auto e = editor();
        e->projecto().post();
        const int proyecto = e->projecto().integer("codigo_proyecto");
        for (int fase = 1; fase <= 20; ++fase) {
            fx->db.exec("insert into projecto_fase (codigo_compania, codigo_localidad, codigo_projecto, codigo_fase,"
                        " costo_estimado, codigo_status_fase) values ('01', '01', ?, ?, 10, 1)",
                        {proyecto, fase + 100});
            for (int item = 1; item <= 10; ++item)
                fx->db.exec("insert into projecto_fase_material (codigo_compania, codigo_localidad, codigo_projecto,"
                            " codigo_fase, item, codigo_articulo) values ('01', '01', ?, ?, ?, 'A')",
                            {proyecto, fase + 100, item});
        }
        auto other = editor();
        int reads = 0;
        for (Dataset *ds : {&other->projecto(), &other->fases(), &other->actividades(), &other->materiales(),
                            &other->servicios(), &other->otrosCostos(), &other->articulos()})
            connect(ds, &Dataset::reset, this, [&reads] { ++reads; });
        QVERIFY(other->findProject(proyecto));
        QCOMPARE(other->fases().recordCount(), 20);
        QCOMPARE(other->materiales().recordCount(), 10);
        // Each of the seven datasets closed and read once, whatever the rows:
        // descriptions come from the window's lookup lists, not per row.
        QCOMPARE(reads, 7 * 2);
    }
};

QTEST_GUILESS_MAIN(TestProjectEditor)
#include "tst_project_editor.moc"
