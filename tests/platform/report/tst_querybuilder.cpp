/*
 * Tests QueryBuilder with an SQLite dialect. Filter helpers append a condition line and its bound
 * value only when the typed text holds more than blanks. Number helpers refuse non-numeric text
 * with a UserError that names the field. A second test checks that plain lines, bound lines and
 * date ranges keep the order in which they were added.
 */
#include "platform/db/errors.h"
#include "platform/db/querybuilder.h"

#include <QTest>

// Conditions from filter boxes: added only for boxes with more than blanks,
// always as bound values.
class TestQueryBuilder : public QObject
{
    Q_OBJECT

    static Dialect sqlite() { return Dialect(QStringLiteral("INTRBASE"), QStringLiteral("QSQLITE")); }

private Q_SLOTS:
    void conditions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("error");
        // The single line that an equality helper appends for column t.c.
        const QStringList one{QStringLiteral(" and t.c = ?")};
        QTest::newRow("empty text") << "text" << "" << QStringList() << QVariantList() << "";
        QTest::newRow("blanks only") << "text" << "   " << QStringList() << QVariantList() << "";
        // Text conditions keep the typed blanks. Number conditions trim them and bind a qlonglong.
        QTest::newRow("text keeps its blanks") << "text" << " 01 " << one << QVariantList{" 01 "} << "";
        // The quote ends up in the bound value and never in the SQL text.
        QTest::newRow("quote stays a value") << "text" << "0' or '1'='1" << one << QVariantList{"0' or '1'='1"} << "";
        QTest::newRow("number") << "number" << " 12 " << one << QVariantList{qlonglong(12)} << "";
        QTest::newRow("number blanks only") << "number" << "  " << QStringList() << QVariantList() << "";
        QTest::newRow("letters in a number")
            << "number" << "12A" << QStringList() << QVariantList() << "Projecto: \"12A\" no es un código numérico válido.";
        QTest::newRow("number from") << "from" << " 3" << QStringList{" and t.c >= ?"} << QVariantList{qlonglong(3)} << "";
        QTest::newRow("number to") << "to" << "4 " << QStringList{" and t.c <= ?"} << QVariantList{qlonglong(4)} << "";
        QTest::newRow("letters in a number to")
            << "to" << "4;" << QStringList() << QVariantList() << "Projecto: \"4;\" no es un código numérico válido.";
        // Leading zeros are dropped and the value is bound as the text "7".
        QTest::newRow("number kept as text") << "numbertext" << "007" << one << QVariantList{"7"} << "";
        QTest::newRow("letters in a number kept as text")
            << "numbertext" << "1 or 1=1" << QStringList() << QVariantList()
            << "Projecto: \"1 or 1=1\" no es un código numérico válido.";
    }

    void conditions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QStringList, lines);
        QFETCH(QVariantList, values);
        QFETCH(QString, error);
        QueryBuilder q(sqlite());
        const QString column = QStringLiteral("t.c");
        const QString what = QStringLiteral("Projecto");
        // The helper is chosen by kind. Any unknown kind falls through to equalsNumberAsText.
        try {
            if (kind == u"text")
                q.equalsText(column, typed);
            else if (kind == u"number")
                q.equalsNumber(column, typed, what);
            else if (kind == u"from")
                q.numberFrom(column, typed, what);
            else if (kind == u"to")
                q.numberTo(column, typed, what);
            else
                q.equalsNumberAsText(column, typed, what);
            // Reaching this point passes only when the row expects no error.
            QCOMPARE(QString(), error);
        } catch (const UserError &e) {
            QCOMPARE(e.message(), error);
        }
        // A refused text appends neither a line nor a value.
        QCOMPARE(q.lines(), lines);
        QCOMPARE(q.values(), values);
    }

    void linesAndValuesKeepTheirOrder()
    {
        QueryBuilder q(sqlite());
        // line() appends SQL with no values. bound() appends a line and its values.
        q.line(QStringLiteral("select 1 from t")).bound(QStringLiteral(" where a = ?"), {1});
        q.from(QStringLiteral("t.f"), QDate(2025, 1, 1));
        q.to(QStringLiteral("t.f"), QDate(2025, 1, 31));
        q.line(QStringLiteral(" order by 1"));
        // sql() joins the lines with newlines, and values() keeps the order in which they were
        // added.
        QCOMPARE(q.sql(), QStringLiteral("select 1 from t\n where a = ?\n and t.f >= ?\n and t.f <= ?\n order by 1"));
        QCOMPARE(q.values(), (QVariantList{1, QDate(2025, 1, 1), QDate(2025, 1, 31)}));
    }
};

QTEST_APPLESS_MAIN(TestQueryBuilder)
#include "tst_querybuilder.moc"
