/*
 * Tests the rounding helper atScale and NumberText's format and parse. Rounding goes half away
 * from zero at the decimal place asked for, even where the binary double sits just below the half.
 * Formatting follows a pattern of '#', '0', ',' and '.', and an empty pattern gives the plain
 * shortest form. Parsing accepts only a point for decimals and commas in groups of three.
 */
#include "platform/db/amounts.h"
#include "platform/numbertext.h"

#include <QTest>
#include <QVariant>

#include <optional>

class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The halves here are not exact in binary; the double nearest 1.005 is a little below it, yet
    // atScale still rounds up.
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up at cents") << 1.005 << 2 << 1.01;
        QTest::newRow("below half") << 1.0049 << 2 << 1.0;
        QTest::newRow("negative half away from zero") << -2.675 << 2 << -2.68;
        // 0.1 + 0.2 is 0.30000000000000004 as a double and rounds to 0.3.
        QTest::newRow("tenths add up") << (0.1 + 0.2) << 2 << 0.3;
        QTest::newRow("four decimals") << 6.00005 << 4 << 6.0001;
        // Far from 1, a half sits more than one unit of the last place below
        // itself (128.015 * 100 is 12801.499999999998).
        QTest::newRow("half a cent of a large amount") << 128.015 << 2 << 128.02;
        QTest::newRow("half at four decimals") << 1.00185 << 4 << 1.0019;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QTEST(atScale(value, decimals), "expected");
    }

    // A comma in the pattern groups the integer part by threes however many '#' precede it. '0'
    // forces a digit, '#' makes it optional, and the count of places after the point sets the
    // decimals.
    void patterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thousands and cents") << 1234567.891 << "###,##0.00" << "1,234,567.89";
        QTest::newRow("short grouping pattern") << 1234.5 << "#,0.00" << "1,234.50";
        QTest::newRow("no grouping") << 1234.5 << "##0.00" << "1234.50";
        QTest::newRow("zero keeps one digit") << 0.0 << "###,##0.00" << "0.00";
        // With only '#' before the point, a value below one prints no integer digit.
        QTest::newRow("optional integer digit") << 0.5 << "#.00" << ".50";
        QTest::newRow("four decimals") << 6.0 << "###,##0.0000" << "6.0000";
        QTest::newRow("whole numbers") << 2500.0 << "###,##0" << "2,500";
        QTest::newRow("negative") << -1500.256 << "###,###,##0.00" << "-1,500.26";
        QTest::newRow("half a cent rounds up") << 375.505 << "#,###,##0.00" << "375.51";
        // The empty pattern gives the shortest form, so the binary excess of 0.1 + 0.2 does not
        // show.
        QTest::newRow("plain number") << 0.1 + 0.2 << "" << "0.3";
    }
    void patterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QTEST(NumberText::format(value, pattern), "expected");
    }

    void numbersFormatWithTheirPattern_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("thousands and two decimals") << 1234.5 << "#,##0.00" << "1,234.50";
        QTest::newRow("trailing zero kept") << 375.5 << "#,##0.00" << "375.50";
        QTest::newRow("below one") << 0.5 << "#,##0.00" << "0.50";
        // -0.001 rounds to zero at two places and prints without a minus sign.
        QTest::newRow("no negative zero") << -0.001 << "#,##0.00" << "0.00";
        QTest::newRow("negative, rounded") << -1234567.125 << "###,##0.00" << "-1,234,567.13";
        // A lone "0" has no comma, so the integer part is not grouped.
        QTest::newRow("whole code ungrouped") << 1234567.0 << "0" << "1234567";
        // '#' after the point drops trailing zeros, so 2.5 keeps one decimal.
        QTest::newRow("optional decimals") << 2.5 << "0.##" << "2.5";
        QTest::newRow("half a cent away from zero") << 375.505 << "###,###,##0.00" << "375.51";
        QTest::newRow("negative half a cent") << -2.675 << "#,##0.00" << "-2.68";
        QTest::newRow("no pattern, plain number") << 0.1 + 0.2 << "" << "0.3";
    }

    void numbersFormatWithTheirPattern()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QTEST(NumberText::format(value, pattern), "text");
    }

    // Parsing allows surrounding blanks, a sign and a missing integer part. A comma is only a
    // thousands separator in groups of three, so "1,25" and "350,75" are not numbers.
    void typedNumbersReadWithPointDecimals_data()
    {
        QTest::addColumn<QString>("text");
        // A null QVariant marks a row where parse must return no value.
        QTest::addColumn<QVariant>("value"); // null: no number
        QTest::newRow("decimals") << "350.75" << QVariant(350.75);
        QTest::newRow("thousands") << "1,250.50" << QVariant(1250.5);
        QTest::newRow("millions") << "12,345,678.9" << QVariant(12345678.9);
        QTest::newRow("blanks and sign") << " -5 " << QVariant(-5.0);
        QTest::newRow("no whole part") << ".5" << QVariant(0.5);
        QTest::newRow("comma as decimals") << "350,75" << QVariant();
        QTest::newRow("group of two") << "1,25" << QVariant();
        QTest::newRow("letters") << "XY" << QVariant();
        QTest::newRow("two points") << "1.2.3" << QVariant();
        QTest::newRow("lone sign") << "-" << QVariant();
    }

    // The optional must hold a value exactly when the row expects one, and that value must equal
    // it.
    void typedNumbersReadWithPointDecimals()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const std::optional<double> read = NumberText::parse(text);
        QCOMPARE(read.has_value(), !value.isNull());
        if (read)
            QCOMPARE(*read, value.toDouble());
    }
};

// NumberText needs no application object, so the tests run without one.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
