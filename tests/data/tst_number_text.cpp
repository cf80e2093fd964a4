#include "platform/db/amounts.h"
#include "platform/numbertext.h"

#include <QTest>

class TestNumberText : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rounding_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("half up at cents") << 1.005 << 2 << 1.01;
        QTest::newRow("below half") << 1.0049 << 2 << 1.0;
        QTest::newRow("negative half away from zero") << -2.675 << 2 << -2.68;
        QTest::newRow("tenths add up") << (0.1 + 0.2) << 2 << 0.3;
        QTest::newRow("four decimals") << 6.00005 << 4 << 6.0001;
    }
    void rounding()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QTEST(atScale(value, decimals), "expected");
    }

    void patterns_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("thousands and cents") << 1234567.891 << "###,##0.00" << "1,234,567.89";
        QTest::newRow("short grouping pattern") << 1234.5 << "#,0.00" << "1,234.50";
        QTest::newRow("no grouping") << 1234.5 << "##0.00" << "1234.50";
        QTest::newRow("zero keeps one digit") << 0.0 << "###,##0.00" << "0.00";
        QTest::newRow("optional integer digit") << 0.5 << "#.00" << ".50";
        QTest::newRow("four decimals") << 6.0 << "###,##0.0000" << "6.0000";
        QTest::newRow("whole numbers") << 2500.0 << "###,##0" << "2,500";
        QTest::newRow("negative") << -1500.256 << "###,###,##0.00" << "-1,500.26";
        QTest::newRow("half a cent rounds up") << 375.505 << "#,###,##0.00" << "375.51";
        QTest::newRow("plain number") << 0.1 + 0.2 << "" << "0.3";
    }
    void patterns()
    {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QTEST(NumberText::format(value, pattern), "expected");
    }
};

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
