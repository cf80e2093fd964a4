/*
 * Checks that column descriptions read from the database carry each column's kind, size and
 * required flag, and that FieldRules turns typed text into the value to store or refuses it with a
 * UserError whose message names the field by its caption. The two data-driven tests share one
 * pattern: each row gives a field, the typed text, the expected value and the expected refusal,
 * fromText is called inside try/catch, and an empty refusal means the text was accepted.
 */
#include "platform/db/columns.h"
#include "platform/db/errors.h"
#include "platform/widgets/fieldrules.h"
#include "widgetsuite.h"

#include <QtTest>

// The columns read from the database and the values checked against them.
class TestFieldRules : public WidgetSuite
{
    Q_OBJECT

private Q_SLOTS:
    // The database opens once before the first test function and closes after the last, so every
    // row below reads the same schema.
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    // init runs before every test function and again before each data row, so installMessages is
    // repeated for each case.
    void init() { installMessages(); }

    void columnsComeFromTheDatabase()
    {
        // The column is asked for in upper case here while the data rows name it in lower case, so
        // the lookup must match either spelling.
        const ColumnInfo *cost = tableColumn(db, QStringLiteral("recurso"), QStringLiteral("COSTO_LABOR_DIRECTA"));
        QVERIFY(cost);
        QCOMPARE(cost->kind, ColumnInfo::Kind::Decimal);
        // Precision 15 with scale 2 leaves 13 digits before the point, so the 14-digit amount in
        // the "amount beyond the column" row is refused for its size.
        QCOMPARE(cost->precision, 15);
        QCOMPARE(cost->scale, 2);
        const ColumnInfo *company = tableColumn(db, QStringLiteral("recurso"), QStringLiteral("codigo_compania"));
        QVERIFY(company);
        QCOMPARE(company->kind, ColumnInfo::Kind::Text);
        QCOMPARE(company->length, 4);
        QVERIFY(company->required);
        const ColumnInfo *code = tableColumn(db, QStringLiteral("recurso"), QStringLiteral("codigo_recurso"));
        QVERIFY(code);
        QCOMPARE(code->kind, ColumnInfo::Kind::Integer);
        // A missing column gives a null pointer and a missing table an empty list, with no
        // exception in either case.
        QVERIFY(!tableColumn(db, QStringLiteral("recurso"), QStringLiteral("no_such_column")));
        QVERIFY(tableColumns(db, QStringLiteral("no_such_table")).isEmpty());
    }

    // A null QVariant as the expected value means nothing is stored, either because the text was
    // refused or because it was blank.
    void valuesAreCheckedAgainstTheirColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("decimal") << "costo_labor_directa" << "350.75" << QVariant(350.75) << "";
        // Three decimals are rounded to the column's scale of 2, so 10.005 is stored as 10.01.
        QTest::newRow("rounded to the column's decimals") << "costo_labor_directa" << "10.005" << QVariant(10.01) << "";
        // Commas are read only as thousands groups: "350,75" has two digits after its comma and is
        // refused as no number, while the amount row below groups by three and reaches the size
        // check instead.
        QTest::newRow("comma decimals refused")
            << "costo_labor_directa" << "350,75" << QVariant()
            << "El campo \"Labor Directa\" debe ser un número, con punto para los decimales (por ejemplo 350.75);"
               " \"350,75\" no lo es.";
        QTest::newRow("letters in a code")
            << "codigo_recurso" << "XY" << QVariant() << "El campo \"Código\" debe ser un número entero; \"XY\" no lo es.";
        QTest::newRow("decimals in a code")
            << "codigo_recurso" << "1.5" << QVariant() << "El campo \"Código\" debe ser un número entero; \"1.5\" no lo es.";
        QTest::newRow("code beyond the column")
            << "codigo_recurso" << "99999999999" << QVariant() << "El valor \"99999999999\" no cabe en el campo \"Código\".";
        QTest::newRow("amount beyond the column")
            << "costo_labor_directa" << "10,000,000,000,000" << QVariant()
            << "El valor \"10,000,000,000,000\" no cabe en el campo \"Labor Directa\".";
        // The flag is stored upper-cased, so "n" matches the choice "N" set in the test; a letter
        // outside the choices is refused.
        QTest::newRow("flag") << "disponible" << "n" << QVariant("N") << "";
        QTest::newRow("flag of another letter")
            << "disponible" << "q" << QVariant() << "El campo \"Disponible\" solo admite S o N.";
        QTest::newRow("text too long")
            << "codigo_compania" << "ABCDEFGHIJ" << QVariant()
            << "El campo \"Compañía\" admite hasta 4 caracteres; \"ABCDEFGHIJ\" tiene 10.";
        // Blank or space-only text in a number column stores null instead of being refused.
        QTest::newRow("blank number is null") << "costo_labor_directa" << " " << QVariant() << "";
    }

    void valuesAreCheckedAgainstTheirColumn()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        // Each row gets a fresh resources dataset, so captions and choices set below never carry
        // over between rows.
        auto ds = resources();
        FieldRules &rules = FieldRules::of(*ds);
        // of() returns the same rules for the same dataset, which is why the captions and choices
        // set next are the ones fromText uses.
        QCOMPARE(&FieldRules::of(*ds), &rules);
        // The grid titles supply the captions seen in the refusals, such as "Labor Directa" and
        // "Código"; codigo_compania has no title there and gets its own.
        for (const GridColumn &c : resourceColumns())
            rules.setCaption(c.field, c.title);
        rules.setCaption(QStringLiteral("codigo_compania"), QStringLiteral("Compañía"));
        rules.setChoices(QStringLiteral("disponible"), {QStringLiteral("S"), QStringLiteral("N")});
        QString refused;
        QVariant stored;
        try {
            // A refusal throws UserError and leaves stored invalid; acceptance leaves refused
            // empty, so both comparisons below apply in either case.
            stored = rules.fromText(field, text);
        } catch (const UserError &e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
        QVERIFY2(sameValue(stored, value), qPrintable(stored.toString()));
    }

    // The company's hours are texts (hora_...): what is typed in them is
    // read as an hour, and one that is none is refused, as in a time column.
    void hoursAreReadAsHoursWhateverTheColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        // Hours are normalised: single digits are padded ("7:5" becomes "07:05"), surrounding
        // spaces are trimmed and seconds are kept.
        QTest::newRow("an hour") << "hora_fin" << "08:30" << QVariant("08:30") << "";
        QTest::newRow("one digit each") << "hora_fin" << "7:5" << QVariant("07:05") << "";
        QTest::newRow("with its seconds") << "hora_inicio" << " 08:10:25 " << QVariant("08:10:25") << "";
        QTest::newRow("last minute of the day") << "hora_fin_estimada" << "23:59" << QVariant("23:59") << "";
        // Hours run from 00:00 to 23:59, so 24:00 is refused like 25:00, and a minute must be
        // below 60.
        QTest::newRow("hour 25") << "hora_fin" << "25:00" << QVariant() << "La hora 25:00 no es válida.";
        QTest::newRow("hour 24") << "hora_fin_estimada" << "24:00" << QVariant() << "La hora 24:00 no es válida.";
        QTest::newRow("minute 60") << "hora_inicio_estimada" << "08:60" << QVariant() << "La hora 08:60 no es válida.";
        QTest::newRow("no minutes") << "hora_detenido" << "8" << QVariant() << "La hora 8 no es válida.";
        QTest::newRow("letters") << "hora_fin" << "8 am" << QVariant() << "La hora 8 am no es válida.";
        QTest::newRow("blank") << "hora_fin" << "  " << QVariant() << "";
        // Only hora_ fields are read as hours: comentario keeps "25:00" as plain text, and
        // cantidad_hora_detenido, which starts otherwise, parses as a number.
        QTest::newRow("a text that is no hour column") << "comentario" << "25:00" << QVariant("25:00") << "";
        QTest::newRow("hours worked are a number") << "cantidad_hora_detenido" << "25.5" << QVariant(25.5) << "";
    }

    void hoursAreReadAsHoursWhateverTheColumn()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        // The update table and its four key fields give FieldRules the columns of projecto_fase to
        // check against.
        Dataset phases(db, QStringLiteral("select * from projecto_fase"));
        phases.setUpdateTable(QStringLiteral("projecto_fase"),
                              {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                               QStringLiteral("codigo_projecto"), QStringLiteral("codigo_fase")});
        const FieldRules &rules = FieldRules::of(phases);
        // isHour is true exactly for fields beginning with "hora_", checked again on every row.
        QCOMPARE(rules.isHour(field), field.startsWith(u"hora_"));
        QString refused;
        QVariant stored;
        try {
            stored = rules.fromText(field, text);
        } catch (const UserError &e) {
            refused = e.message();
        }
        QCOMPARE(refused, refusal);
        QVERIFY2(sameValue(stored, value), qPrintable(stored.toString()));
    }
};

// QTEST_MAIN builds the application object and runs every private slot, calling init before each.
QTEST_MAIN(TestFieldRules)
#include "tst_fieldrules.moc"
