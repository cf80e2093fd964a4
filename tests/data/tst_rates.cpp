/*
 * Checks TasaConversion, which finds the rate of a currency pair in force on a date, and
 * AbreParametrosModulo, which opens a module's parameter row. initTestCase seeds five rates and
 * three parameter rows once, with the fixture's time set to 15 July 2024, so a blank date means
 * that day. Each rate row expects either a number and no message, or 0.0 and exactly one "not
 * found" message. An impossible date and an unknown module are expected to throw.
 */
#include "data/hours_text.h"
#include "data/module_parameters.h"
#include "data/rates.h"
#include "datafixture.h"

#include <QtTest>

#include <memory>

// Currency rates in force on a date; the parameter rows of the suite's modules.
class TestRates : public QObject
{
    Q_OBJECT

    std::unique_ptr<DataFixture> fx;

private Q_SLOTS:
    void initTestCase()
    {
        // With this time a blank date resolves to 15/07/2024, after the 1 July DOP to EUR rate
        // starts.
        fx = std::make_unique<DataFixture>(QDateTime(QDate(2024, 7, 15), QTime(9, 0)));
        const QVariantList rates[] = {
            {"USD", "DOP", QDate(2024, 3, 1), 55.0},
            {"USD", "DOP", QDate(2024, 6, 1), 58.0},
            {"DOP", "USD", QDate(2024, 1, 1), 0.02},
            {"DOP", "EUR", QDate(2024, 1, 1), 0.016},
            {"DOP", "EUR", QDate(2024, 7, 1), 0.0125},
        };
        for (const QVariantList &rate : rates)
            fx->exec(QStringLiteral("insert into monedas_conversion values (?, ?, ?, ?)"), rate);
        fx->exec(QStringLiteral("insert into parametro_ope values ('01', 'SAL')"));
        fx->exec(QStringLiteral("insert into parametros_fac (cia_codigo, tdo_prefactura) values ('01', 'PF')"));
        // The company 02 row is a decoy: billing expects PF, company 01's value.
        fx->exec(QStringLiteral("insert into parametros_fac (cia_codigo, tdo_prefactura) values ('02', 'XX')"));
    }
    void cleanupTestCase() { fx.reset(); }
    void init() { fx->messages->shown.clear(); }

    void rates_data()
    {
        QTest::addColumn<QString>("moneda");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("fecha");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("told"); // "not found" shown

        // On 15 May the rate from 1 March is in force; the 1 June rate has not started yet.
        QTest::newRow("between two rates, the earlier") << "USD" << "DOP" << "15/05/2024" << 55.0 << false;
        QTest::newRow("after the latest") << "USD" << "DOP" << "15/06/2024" << 58.0 << false;
        QTest::newRow("on the day it starts") << "USD" << "DOP" << "1/3/2024" << 55.0 << false;
        // No USD to DOP row has started by 15 February, so the DOP to USD rate of 0.02, in force
        // since January, is inverted: 1 / 0.02 = 50.
        QTest::newRow("before the direct pair: inverse inverted") << "USD" << "DOP" << "15/02/2024" << 50.0 << false;
        // EUR to DOP has no direct row, so the January DOP to EUR rate of 0.016 is inverted: 1 /
        // 0.016 = 62.5.
        QTest::newRow("only the inverse pair") << "EUR" << "DOP" << "10/02/2024" << 62.5 << false;
        // By 10 July the 0.0125 row has replaced 0.016: 1 / 0.0125 = 80.
        QTest::newRow("inverse pair, latest in force") << "EUR" << "DOP" << "10/07/2024" << 80.0 << false;
        QTest::newRow("blank date is today") << "EUR" << "DOP" << "  " << 80.0 << false;
        // The same currency gives 1.0 without any row.
        QTest::newRow("a currency against itself") << "DOP" << "DOP" << "10/02/2024" << 1.0 << false;
        // No row of either direction starts before 2024, so the result is 0.0 and one message.
        QTest::newRow("nothing before the date") << "EUR" << "DOP" << "31/12/2023" << 0.0 << true;
        // Neither USD to EUR nor EUR to USD is seeded.
        QTest::newRow("unknown pair") << "USD" << "EUR" << "10/02/2024" << 0.0 << true;
    }

    void rates()
    {
        QFETCH(QString, moneda);
        QFETCH(QString, base);
        QFETCH(QString, fecha);
        QFETCH(double, rate);
        QFETCH(bool, told);
        // QCOMPARE on doubles is a fuzzy comparison, so an inverted rate such as 1 / 0.016 can
        // match 62.5.
        QCOMPARE(TasaConversion(moneda, base, fecha), rate);
        QCOMPARE(fx->messages->texts(),
                 told ? QStringList{QStringLiteral("Conversion de Moneda no encontrada. Por favor verifique.")}
                      : QStringList());
    }

    // 31 February has a valid form but is no date; it is expected to throw ConversionError rather
    // than return 0.0 with a message.
    void dateThatIsNoDateIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(ConversionError, TasaConversion(QStringLiteral("USD"), QStringLiteral("DOP"),
                                                                 QStringLiteral("31/02/2024")));
    }

    void moduleParameters_data()
    {
        QTest::addColumn<QString>("modulo");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value"); // empty: no row
        QTest::newRow("this module's table is singular") << "OPE" << "tdo_codigo_salida" << "SAL";
        QTest::newRow("billing") << "FAC" << "tdo_prefactura" << "PF";
        // No INV parameter row is seeded, so the result must be empty and the column is not read.
        QTest::newRow("no row for the company") << "INV" << "cia_codigo" << "";
    }

    void moduleParameters()
    {
        QFETCH(QString, modulo);
        QFETCH(QString, column);
        QFETCH(QString, value);
        const auto parametros = AbreParametrosModulo(modulo);
        QCOMPARE(parametros->isEmpty(), value.isEmpty());
        if (!value.isEmpty())
            QCOMPARE(parametros->text(column), value);
    }

    void unknownModuleIsRefused_data()
    {
        QTest::addColumn<QString>("modulo");
        QTest::newRow("unknown") << "XYZ";
        // Module codes are matched with case: "ope" is refused although OPE opens.
        QTest::newRow("lower case") << "ope";
    }

    void unknownModuleIsRefused()
    {
        QFETCH(QString, modulo);
        QVERIFY_THROWS_EXCEPTION(UserError, AbreParametrosModulo(modulo));
    }
};

QTEST_GUILESS_MAIN(TestRates)
#include "tst_rates.moc"
