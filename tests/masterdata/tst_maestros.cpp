/*
 * Exercises the master-data tables and their editor windows against a seeded fixture database.
 * Some tests drive a TablaMaestra dataset directly; others open the editors in an MdiFrame, then
 * type into the grid or close the window. initTestCase seeds each table once, and the rows persist
 * across all test functions. Any test that changes a row therefore puts it back, because later
 * tests count on company '01' holding codes 1 and 2. Messages shown to the user are recorded by
 * the fixture and cleared before each test, so tests compare exact message lists and preset the
 * answers to questions.
 */
#include "datafixture.h"
#include "mdiframe.h"
#include "masterdata/master_windows.h"
#include "masterdata/defmaestro.h"
#include "masterdata/master_tables.h"
#include "platform/db/errors.h"
#include "platform/widgets/datagrid.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>

#include <memory>

// The eight master-data editors: one table of the session company each,
// with their defaults, refusals and columns.
class TestMaestros : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

    // Builds the dataset wrapper for a class's configuration on the fixture connection, limited to
    // company "01", and opens it before returning. The caller owns it, so it is released when the
    // test function ends.
    std::unique_ptr<TablaMaestra> abre(const QString &clase)
    {
        auto m = std::make_unique<TablaMaestra>(configuracionMaestro(clase), fx->connection(), QStringLiteral("01"));
        m->abre();
        return m;
    }

    // Counts rows in the database itself rather than in the dataset, so a test sees what post or
    // remove really wrote. condicion is pasted as is into the where clause, so it must be valid
    // SQL for c.tabla.
    int filas(const ConfigMaestro &c, const QString &condicion)
    {
        return fx->scalar(QStringLiteral("select count(*) from %1 where %2").arg(c.tabla, condicion)).toInt();
    }

    // Types into a cell of the grid as a clerk does (the first key opens the
    // editor, Enter closes it), then saves the row with the navigator.
    static void escribeYGraba(MdiFrame &marco, DataGrid &grid, int fila, int columna, const QString &texto)
    {
        // Focus goes to the grid first so that the key click lands on it.
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(fila, columna));
        // Only the first character goes to the grid, which opens the in-place editor; the rest
        // goes to that QLineEdit. For "350.75", '3' opens the editor and "50.75" is typed into it.
        // texto must not be empty, and a first character outside Latin-1 becomes 0.
        QTest::keyClick(&grid, texto.at(0).toLatin1());
        auto *editor = grid.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, texto.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // Saving uses the frame's navigator, as a clerk would, after Enter has already closed the
        // cell editor.
        marco.nav.button(Navigator::Post)->click();
    }

    // Finds a column by its header text, scanning left to right, and returns -1 when no header
    // matches. For example, "Labor Directa" is column 4 in the resources grid, going by the
    // headings in editorWindows_data.
    static int columnaDe(const DataGrid &grid, const QString &titulo)
    {
        for (int i = 0; i < grid.model()->columnCount(); ++i)
            if (grid.model()->headerData(i, Qt::Horizontal).toString() == titulo)
                return i;
        return -1;
    }

    // Shared data function that yields one row per configuration, named by its clase, so a test
    // runs once for each editor.
    static void porCadaEditor()
    {
        QTest::addColumn<QString>("clase");
        for (const ConfigMaestro &c : configuracionesMaestros())
            QTest::newRow(qPrintable(c.clase)) << c.clase;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Created once for the whole test case; the rows inserted below stay for every later test
        // function.
        fx = std::make_unique<DataFixture>();
        // Two rows of the session company and two of another in every table.
        for (const ConfigMaestro &c : configuracionesMaestros())
            fx->exec(QStringLiteral("insert into %1 (codigo_compania, %2, descripcion) values"
                                    " ('01', 1, 'Uno'), ('01', 2, 'Dos'), ('02', 1, 'Otra'), ('02', 3, 'Otra más')")
                         .arg(c.tabla, c.campoCodigo));
    }

    // Runs before every test function and every data row, so exact comparisons of fx->messages see
    // only that run's messages.
    void init() { fx->messages->shown.clear(); }

    void newRowDefaults_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QVariantMap>("valores");
        // Each map names only the fields expected to hold a value after insert, besides the
        // company and estado that the test adds. Any field left out is compared with an empty
        // QVariant.
        QTest::newRow("resource types") << "TFdefTiposRecursos" << QVariantMap{};
        QTest::newRow("resources") << "TFdefRecursos" << QVariantMap{{"disponible", "S"}, {"costo_labor_directa", 0}};
        QTest::newRow("phases") << "TFdefFases"
                                << QVariantMap{{"facturable", "N"}, {"ind_requiere_material", "S"},
                                               {"enviar_email", "N"}};
        QTest::newRow("activities") << "TFdefActividades" << QVariantMap{};
        QTest::newRow("other costs") << "TFdefOtrosCostosGastos" << QVariantMap{};
        QTest::newRow("phase statuses") << "TFdefStatusFases" << QVariantMap{{"enviar_email", "N"}};
        QTest::newRow("project statuses") << "TFdefStatusProjectos" << QVariantMap{};
        QTest::newRow("service statuses") << "TFdefStatusServicios" << QVariantMap{};
    }

    void newRowDefaults()
    {
        QFETCH(QString, clase);
        QFETCH(QVariantMap, valores);
        // Every editor must stamp a new row with the session company and estado 'A', so both are
        // added to each row's expectations.
        valores.insert(QStringLiteral("codigo_compania"), QStringLiteral("01"));
        valores.insert(QStringLiteral("estado"), QStringLiteral("A"));
        auto m = abre(clase);
        m->tabla().insert();
        for (const QString &campo : m->tabla().fieldNames()) {
            // Field names are lower-cased to match the map keys. value() returns a default
            // QVariant for an absent key, which is the expected value for unnamed fields.
            const QVariant esperado = valores.value(campo.toLower());
            QVERIFY2(sameValue(m->tabla().value(campo), esperado), qPrintable(campo));
        }
    }

    void onlyTheCompanysRowsShow_data() { porCadaEditor(); }

    void onlyTheCompanysRowsShow()
    {
        QFETCH(QString, clase);
        auto m = abre(clase);
        Dataset &t = m->tabla();
        // Of the four seeded rows, only the two of '01' load. The loop checks that they come in
        // code order, 1 then 2, through i + 1.
        QCOMPARE(t.recordCount(), 2);
        for (int i = 0; i < t.recordCount(); ++i) {
            QCOMPARE(t.valueAt(i, QStringLiteral("codigo_compania")).toString(), QStringLiteral("01"));
            QCOMPARE(t.valueAt(i, m->config().campoCodigo).toInt(), i + 1);
        }
    }

    void insertedRowCarriesTheCompany_data() { porCadaEditor(); }

    void insertedRowCarriesTheCompany()
    {
        QFETCH(QString, clase);
        auto m = abre(clase);
        const ConfigMaestro &c = m->config();
        m->tabla().insert();
        // Code 3 is taken only by company '02', so this insert clashes only if the key ignored the
        // company.
        m->tabla().setValue(c.campoCodigo, 3);
        m->tabla().setValue(QStringLiteral("descripcion"), QStringLiteral("Nueva"));
        m->tabla().post();
        // The first count shows the row was stored with company '01' and estado 'A', although the
        // test set only code and description. The second count shows the '02' row with code 3 is
        // still there.
        QCOMPARE(filas(c, c.campoCodigo + QStringLiteral(" = 3 and codigo_compania = '01' and estado = 'A'")), 1);
        QCOMPARE(filas(c, c.campoCodigo + QStringLiteral(" = 3 and codigo_compania = '02'")), 1);
        QCOMPARE(m->tabla().recordCount(), 3);
        // Removes the new row so the seeded state holds for the tests that follow.
        fx->exec(QStringLiteral("delete from %1 where codigo_compania = '01' and %2 = 3").arg(c.tabla, c.campoCodigo));
    }

    void deleteIsRefusedWhereTheTableSaysSo_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("negativa");
        // negativa is the exact text of the UserError expected from remove(); an empty string
        // means the delete must go through.
        QTest::newRow("project statuses")
            << "TFdefStatusProjectos" << QStringLiteral("No se puede borrar ningún registro en esta pantalla.");
        QTest::newRow("service statuses")
            << "TFdefStatusServicios" << QStringLiteral("Error. No se puede borrar ningun registro.");
        QTest::newRow("phase statuses may be deleted") << "TFdefStatusFases" << QString();
    }

    void deleteIsRefusedWhereTheTableSaysSo()
    {
        QFETCH(QString, clase);
        QFETCH(QString, negativa);
        auto m = abre(clase);
        const ConfigMaestro &c = m->config();
        // With rows in code order, last() is the code 2 row, which is the one reinserted below
        // when the delete succeeds.
        m->tabla().last();
        QString shown;
        try {
            m->tabla().remove();
        } catch (const UserError &e) {
            shown = e.message();
        }
        QCOMPARE(shown, negativa);
        // A refusal leaves both '01' rows, in the dataset and in the table; an allowed delete
        // leaves one.
        const int left = negativa.isEmpty() ? 1 : 2;
        QCOMPARE(m->tabla().recordCount(), left);
        QCOMPARE(filas(c, QStringLiteral("codigo_compania = '01'")), left);
        // Puts row 2 back with its seeded description so later tests again find codes 1 and 2.
        if (negativa.isEmpty())
            fx->exec(QStringLiteral("insert into %1 (codigo_compania, %2, descripcion) values ('01', 2, 'Dos')")
                         .arg(c.tabla, c.campoCodigo));
    }

    void badRowStaysInEditAndNothingIsWritten_data()
    {
        QTest::addColumn<QVariant>("codigo");
        QTest::addColumn<int>("kind");
        // Code 2 already exists for company '01'; a null code leaves a required value empty. Kinds
        // travel as int through the data table.
        QTest::newRow("duplicate code") << QVariant(2) << int(DatabaseError::Kind::DuplicateKey);
        QTest::newRow("code missing") << QVariant() << int(DatabaseError::Kind::MissingValue);
    }

    void badRowStaysInEditAndNothingIsWritten()
    {
        QFETCH(QVariant, codigo);
        QFETCH(int, kind);
        auto m = abre(QStringLiteral("TFdefRecursos"));
        m->tabla().insert();
        m->tabla().setValue(QStringLiteral("codigo_recurso"), codigo);
        m->tabla().setValue(QStringLiteral("descripcion"), QStringLiteral("Repetido"));
        // The first post must throw. A second post on the same row reads the error's kind and
        // message, which works because the failed row is still in Insert.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, m->tabla().post());
        try {
            m->tabla().post();
        } catch (const DatabaseError &e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY(!e.message().isEmpty());
        }
        // After the failure the row keeps its state and typed text, and nothing with that
        // description reached the table.
        QCOMPARE(m->tabla().state(), Dataset::State::Insert);
        QCOMPARE(m->tabla().text(QStringLiteral("descripcion")), QStringLiteral("Repetido"));
        QCOMPARE(filas(m->config(), QStringLiteral("descripcion = 'Repetido'")), 0);
    }

    // --- the windows

    void editorWindows_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("columnas");
        QTest::addColumn<bool>("enterComoTab"); // every grid takes Enter as Tab
        QTest::newRow("resource types") << "TFdefTiposRecursos" << "Tipos de Recursos"
                                        << QStringList{"Código", "Descripción"} << true;
        QTest::newRow("resources") << "TFdefRecursos" << "Recursos"
                                   << QStringList{"Código", "Descripción", "Tipo", "Disponible", "Labor Directa"}
                                   << true;
        QTest::newRow("phases") << "TFdefFases" << "Fases"
                                << QStringList{"Código", "Descripción", "Facturable", "Material(es)", "Enviar Email"}
                                << true;
        QTest::newRow("activities") << "TFdefActividades" << "Actividades"
                                    << QStringList{"Código", "Descripción", "Comentario"} << true;
        QTest::newRow("other costs") << "TFdefOtrosCostosGastos" << "Otros Costos y Gastos"
                                     << QStringList{"Código", "Descripción", "Comentario"} << true;
        QTest::newRow("phase statuses") << "TFdefStatusFases" << "Status de Fases"
                                        << QStringList{"Código", "Descripción", "Enviar Email", "Comentario"} << true;
        QTest::newRow("project statuses")
            << "TFdefStatusProjectos" << "Status de Projectos"
            << QStringList{"Código", "Descripción", "Comentario", "Descripción de Proceso"} << true;
        QTest::newRow("service statuses")
            << "TFdefStatusServicios" << "Status de Servicios"
            << QStringList{"Código", "Descripción", "Comentario", "Descripción de Proceso"} << true;
    }

    void editorWindows()
    {
        QFETCH(QString, clase);
        QFETCH(QStringList, columnas);
        // The frame registers the master windows, which AbreForma then opens by class name.
        MdiFrame marco(registerMasterWindows);
        auto *editor = qobject_cast<TFdefMaestro *>(AbreForma(clase));
        QVERIFY(editor);
        // QTEST compares with the "titulo" column of the current data row.
        QTEST(editor->windowTitle(), "titulo");
        QAbstractItemModel *model = editor->DBAdvGrid1()->model();
        QStringList headings;
        for (int i = 0; i < model->columnCount(); ++i)
            headings << model->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(headings, columnas);
        // Only the two rows of company '01' reach the grid's model.
        QCOMPARE(model->rowCount(), 2);
        QTEST(editor->DBAdvGrid1()->enterAsTab(), "enterComoTab");
        // Opening an editor binds the frame's navigator to the editor's dataset. Closing through
        // MdiFrame::cierra unbinds it again, as the check after it shows.
        QCOMPARE(marco.nav.dataset(), &editor->maestro().tabla());

        MdiFrame::cierra();
        QCOMPARE(marco.nav.dataset(), nullptr);
    }

    void resourceTypeShowsItsDescription()
    {
        // Type 7 exists in both companies with different descriptions, so showing 'Supervisor'
        // proves the lookup keeps to company '01'.
        fx->exec(QStringLiteral("insert into tipo_recurso (codigo_compania, codigo_tipo_recurso, descripcion)"
                                " values ('01', 7, 'Supervisor'), ('02', 7, 'Otra')"));
        fx->exec(QStringLiteral("update recurso set codigo_tipo_recurso = 7 where codigo_recurso = 1"));
        // The editor is built straight from the configuration, with no frame or navigator.
        TFdefMaestro editor(configuracionMaestro(QStringLiteral("TFdefRecursos")));
        // Column 2 is "Tipo" in the resources headings. The display role gives the type's
        // description and the edit role the stored code, 7.
        const QModelIndex tipo = editor.DBAdvGrid1()->model()->index(0, 2);
        QCOMPARE(tipo.data().toString(), QStringLiteral("Supervisor"));
        QCOMPARE(tipo.data(Qt::EditRole).toInt(), 7);
    }

    void typedValuesReachTheTableAsItsColumnHoldsThem_data()
    {
        QTest::addColumn<QString>("clase");
        QTest::addColumn<QString>("columna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QVariant>("guardado"); // null: refused, the row keeps its value
        // "1,250.5" is accepted with a thousands separator and stored as 1250.5, while "350,75" is
        // refused because a comma is not taken as the decimal point.
        QTest::newRow("a cost with decimals") << "TFdefRecursos" << "Labor Directa" << "350.75"
                                              << "costo_labor_directa" << QVariant(350.75);
        QTest::newRow("a cost with thousands") << "TFdefRecursos" << "Labor Directa" << "1,250.5"
                                               << "costo_labor_directa" << QVariant(1250.5);
        QTest::newRow("a comma for decimals") << "TFdefRecursos" << "Labor Directa" << "350,75"
                                              << "costo_labor_directa" << QVariant();
        QTest::newRow("letters in a code") << "TFdefTiposRecursos" << "Código" << "XY" << "codigo_tipo_recurso"
                                           << QVariant();
        // A 101-character description is refused.
        QTest::newRow("a description too long") << "TFdefActividades" << "Descripción" << QString(101, u'x')
                                                << "descripcion" << QVariant();
        QTest::newRow("a negative labour cost") << "TFdefRecursos" << "Labor Directa" << "-5" << "costo_labor_directa"
                                                << QVariant();
        QTest::newRow("a negative code") << "TFdefTiposRecursos" << "Código" << "-3" << "codigo_tipo_recurso"
                                         << QVariant();
    }

    void typedValuesReachTheTableAsItsColumnHoldsThem()
    {
        QFETCH(QString, clase);
        QFETCH(QString, columna);
        QFETCH(QString, texto);
        QFETCH(QString, campo);
        QFETCH(QVariant, guardado);
        MdiFrame marco(registerMasterWindows);
        auto *editor = qobject_cast<TFdefMaestro *>(AbreForma(clase));
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        const ConfigMaestro &c = editor->maestro().config();
        const QString consulta = QStringLiteral("select %1 from %2 where codigo_compania = '01' and %3 = 1")
                                     .arg(campo, c.tabla, c.campoCodigo);
        // The value of row code 1 before typing. Refused cases compare with it; accepted cases
        // write it back afterwards.
        const QVariant antes = fx->scalar(consulta);
        // Row 0 is code 1, since rows load in code order.
        escribeYGraba(marco, *editor->DBAdvGrid1(), 0, columnaDe(*editor->DBAdvGrid1(), columna), texto);
        if (guardado.isNull()) {
            // One refusal; a row refused when Enter leaves it is refused again by the post.
            QStringList shown = fx->messages->texts();
            shown.removeDuplicates();
            QVERIFY2(shown.size() == 1, qPrintable(shown.join(u'|')));
            QVERIFY2(fx->messages->texts().first().contains(u'"' + columna + u'"'),
                     qPrintable(fx->messages->texts().first()));
            QVERIFY(sameValue(fx->scalar(consulta), antes));
        } else {
            QCOMPARE(fx->messages->texts(), QStringList());
            QVERIFY(sameValue(fx->scalar(consulta), guardado));
            // Writes the earlier value back through a bound parameter, so a null or numeric value
            // keeps its type.
            fx->exec(QStringLiteral("update %1 set %2 = ? where codigo_compania = '01' and %3 = 1")
                         .arg(c.tabla, campo, c.campoCodigo),
                     {antes});
        }
        Dataset &t = editor->maestro().tabla();
        // Drops whatever the refused row still holds in the dataset.
        t.cancel();
    }

    void flagsHoldOnlyTheirTwoValues()
    {
        MdiFrame marco(registerMasterWindows);
        auto *editor = qobject_cast<TFdefMaestro *>(AbreForma(QStringLiteral("TFdefFases")));
        DataGrid *grid = editor->DBAdvGrid1();
        const int facturable = columnaDe(*grid, QStringLiteral("Facturable"));
        grid->setCurrentIndex(grid->model()->index(0, facturable));
        // Writes text into the current cell. 'q' is refused with one message and the dataset stays
        // in Browse; lower-case 's' is then accepted and stored as 'S'.
        grid->setSelectedFieldText(QStringLiteral("q"));
        QCOMPARE(fx->messages->texts(), QStringList{QStringLiteral("El campo \"Facturable\" solo admite S o N.")});
        QCOMPARE(editor->maestro().tabla().state(), Dataset::State::Browse);
        grid->setSelectedFieldText(QStringLiteral("s"));
        marco.nav.button(Navigator::Post)->click();
        QCOMPARE(fx->scalar(QStringLiteral("select facturable from fase where codigo_compania = '01' and codigo_fase = 1"))
                     .toString(),
                 QStringLiteral("S"));
        // Flag columns are centred.
        QVERIFY(grid->columnAlignment(facturable) & Qt::AlignHCenter);
    }

    void aBlankRowNeverHoldsTheUser()
    {
        MdiFrame marco(registerMasterWindows);
        auto *editor = qobject_cast<TFdefMaestro *>(AbreForma(QStringLiteral("TFdefActividades")));
        QVERIFY(QTest::qWaitForWindowActive(&marco.frame));
        DataGrid *grid = editor->DBAdvGrid1();
        Dataset &t = editor->maestro().tabla();
        grid->setFocus();
        // The current cell is put on the last row. Pressing Down there appends a row in Insert and
        // moves the cursor to column 0.
        grid->setCurrentIndex(grid->model()->index(t.recordCount() - 1, 1));
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(t.state(), Dataset::State::Insert);
        QCOMPARE(grid->currentIndex().column(), 0);
        MdiFrame::cierra(); // nothing typed: the window closes and the row goes
        // No question was shown and no blank row was written, so company '01' still has its two
        // rows.
        QVERIFY(Forms::openWindows().isEmpty());
        QCOMPARE(fx->messages->texts(), QStringList());
        QCOMPARE(filas(configuracionMaestro(QStringLiteral("TFdefActividades")), QStringLiteral("codigo_compania = '01'")),
                 2);
    }

    void editorOpensWideEnoughForItsColumns()
    {
        MdiFrame marco(registerMasterWindows);
        marco.frame.resize(1400, 900);
        auto *editor = qobject_cast<TFdefMaestro *>(AbreForma(QStringLiteral("TFdefRecursos")));
        QVERIFY(QTest::qWaitForWindowExposed(&marco.frame));
        QCoreApplication::processEvents();
        QVERIFY(editor->DBAdvGrid1()->width() >= editor->DBAdvGrid1()->naturalWidth());
        QVERIFY(!editor->DBAdvGrid1()->horizontalScrollBar()->isVisible());
    }

    void closingWithARefusedRowKeepsTheWindow()
    {
        MdiFrame marco(registerMasterWindows);
        auto *editor = qobject_cast<TFdefMaestro *>(AbreForma(QStringLiteral("TFdefActividades")));
        Dataset &t = editor->maestro().tabla();
        // Code 1 already exists for '01', so saving this row must fail.
        t.insert();
        t.setValue(QStringLiteral("codigo_actividad"), 1);
        // answer presets the reply to the next question. Yes makes the close try to save; the save
        // is refused, so the window stays open with the row still in Insert.
        fx->messages->answer(Messages::Choice::Yes);
        MdiFrame::cierra();
        QCOMPARE(Forms::openWindows().size(), 1);
        QCOMPARE(fx->messages->shown.size(), 2); // the question, then the refusal
        QCOMPARE(t.state(), Dataset::State::Insert);

        // Code 8 is not seeded, so this time the save succeeds and the window closes.
        t.setValue(QStringLiteral("codigo_actividad"), 8);
        fx->messages->answer(Messages::Choice::Yes);
        MdiFrame::cierra();
        QVERIFY(Forms::openWindows().isEmpty());
        const ConfigMaestro &actividades = configuracionMaestro(QStringLiteral("TFdefActividades"));
        QCOMPARE(filas(actividades, QStringLiteral("codigo_actividad = 8")), 1);
    }

    // Closing a window whose row was changed asks; an untouched row asks
    // nothing and is not saved.
    void closingAsksWhetherToSaveTheChanges_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::addColumn<int>("answer"); // Messages::Choice
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("stored");
        // stored is the description expected in the table after the close: the typed one only when
        // Sí saves it.
        QTest::newRow("Sí saves and closes") << true << int(Messages::Choice::Yes) << false << "Cambiada";
        QTest::newRow("No drops and closes") << true << int(Messages::Choice::No) << false << "Instalación";
        QTest::newRow("Cancelar stays") << true << int(Messages::Choice::Cancel) << true << "Instalación";
        QTest::newRow("an untouched row asks nothing") << false << int(Messages::Choice::Yes) << false
                                                       << "Instalación";
    }
    void closingAsksWhetherToSaveTheChanges()
    {
        QFETCH(bool, typed);
        QFETCH(int, answer);
        QFETCH(bool, stays);
        const ConfigMaestro &actividades = configuracionMaestro(QStringLiteral("TFdefActividades"));
        // Resets the description on every run, so each data row starts from 'Instalación'.
        fx->exec(QStringLiteral("update actividad set descripcion = 'Instalación' where codigo_actividad = 1"));
        MdiFrame marco(registerMasterWindows);
        auto *editor = qobject_cast<TFdefMaestro *>(AbreForma(actividades.clase));
        Dataset &t = editor->maestro().tabla();
        // The row is put in Edit even when nothing is typed, and that untouched case must still
        // close without asking or saving.
        QVERIFY(t.locate({QStringLiteral("codigo_actividad")}, {1}));
        t.edit();
        if (typed)
            t.setValue(QStringLiteral("descripcion"), QStringLiteral("Cambiada"));
        fx->messages->answer(Messages::Choice(answer));
        MdiFrame::cierra();
        QCOMPARE(fx->messages->texts(), typed ? QStringList{QStringLiteral("¿Desea guardar los cambios?")} : QStringList());
        QCOMPARE(Forms::openWindows().size(), stays ? 1 : 0);
        QTEST(fx->scalar(QStringLiteral("select descripcion from actividad where codigo_compania = '01'"
                                        " and codigo_actividad = 1"))
                  .toString(),
              "stored");
        if (stays) {
            QCOMPARE(t.state(), Dataset::State::Edit); // what was typed is still there
            QCOMPARE(t.text(QStringLiteral("descripcion")), QStringLiteral("Cambiada"));
            t.cancel();
        }
        Q_UNUSED(actividades);
    }
};

// Supplies main(), which creates the application and runs the private slots in order, calling init
// before each. The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMaestros)
#include "tst_maestros.moc"
