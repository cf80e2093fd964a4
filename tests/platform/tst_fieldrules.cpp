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
    void initTestCase() { openDatabase(); }
    void cleanupTestCase() { closeDatabase(); }
    void init() { installMessages(); }

    void columnsComeFromTheDatabase()
    {
        const ColumnInfo *cost = tableColumn(db, QStringLiteral("recurso"), QStringLiteral("COSTO_LABOR_DIRECTA"));
        QVERIFY(cost);
        QCOMPARE(cost->kind, ColumnInfo::Kind::Decimal);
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
        QVERIFY(!tableColumn(db, QStringLiteral("recurso"), QStringLiteral("no_such_column")));
        QVERIFY(tableColumns(db, QStringLiteral("no_such_table")).isEmpty());
    }

    void valuesAreCheckedAgainstTheirColumn_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("decimal") << "costo_labor_directa" << "350.75" << QVariant(350.75) << "";
        QTest::newRow("rounded to the column's decimals") << "costo_labor_directa" << "10.005" << QVariant(10.01) << "";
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
        QTest::newRow("flag") << "disponible" << "n" << QVariant("N") << "";
        QTest::newRow("flag of another letter")
            << "disponible" << "q" << QVariant() << "El campo \"Disponible\" solo admite S o N.";
        QTest::newRow("text too long")
            << "codigo_compania" << "ABCDEFGHIJ" << QVariant()
            << "El campo \"Compañía\" admite hasta 4 caracteres; \"ABCDEFGHIJ\" tiene 10.";
        QTest::newRow("blank number is null") << "costo_labor_directa" << " " << QVariant() << "";
    }

    void valuesAreCheckedAgainstTheirColumn()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        QFETCH(QString, refusal);
        auto ds = resources();
        FieldRules &rules = FieldRules::of(*ds);
        QCOMPARE(&FieldRules::of(*ds), &rules);
        for (const GridColumn &c : resourceColumns())
            rules.setCaption(c.field, c.title);
        rules.setCaption(QStringLiteral("codigo_compania"), QStringLiteral("Compañía"));
        rules.setChoices(QStringLiteral("disponible"), {QStringLiteral("S"), QStringLiteral("N")});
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

QTEST_MAIN(TestFieldRules)
#include "tst_fieldrules.moc"
