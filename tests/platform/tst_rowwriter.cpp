#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "testdatabase.h"

#include <QtTest>

#include <memory>

// The one writer of rows: what an insert, an update and a delete write and
// which rows they find, when another workstation wrote in between, on the
// engine under test.
class TestRowWriter : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> fixture;
    QSqlDatabase db;

    // The row as this workstation lays it out: "descripcion" comes from
    // another table and is never written.
    const QStringList fields{QStringLiteral("numero"),  QStringLiteral("estado"), QStringLiteral("contacto"),
                             QStringLiteral("importe"), QStringLiteral("total"),  QStringLiteral("usuario"),
                             QStringLiteral("descripcion")};

    // Card 41 as this workstation read it.
    static QList<QVariant> cardAsRead()
    {
        return {41, 1, QStringLiteral("Contacto"), 0.3, 2.0, QStringLiteral("ANA"), QStringLiteral("Uno")};
    }

    int field(const QString &name) const { return int(fields.indexOf(name)); }

    int cards(const QString &where)
    {
        return fixture->scalar(QStringLiteral("select count(*) from rw_ficha where ") + where).toInt();
    }

    RowWriter writer(const QStringList &readChecks = {}, const QStringList &stamps = {})
    {
        RowWriter w(db, QStringLiteral("rw_ficha"), {QStringLiteral("numero")}, fields);
        w.setReadChecks(readChecks);
        w.setStamps(stamps);
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        fixture = std::make_unique<TestDatabase>(TestDatabase::Content::Empty);
        db = fixture->connect(QStringLiteral("tst"));
    }

    void init()
    {
        fixture->exec(QStringLiteral("DROP TABLE IF EXISTS rw_ficha"));
        fixture->exec(QStringLiteral("CREATE TABLE rw_ficha (numero INTEGER NOT NULL PRIMARY KEY, estado INTEGER,"
                                     " contacto VARCHAR(20), importe NUMERIC(18,4), total NUMERIC(18,2),"
                                     " usuario VARCHAR(20))"));
        fixture->exec(QStringLiteral("INSERT INTO rw_ficha VALUES (41, 1, 'Contacto', 0.3, 2, 'ANA'),"
                                     " (42, 1, 'Otro', 7, 7, 'ANA')"));
    }

    void cleanupTestCase()
    {
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("tst"));
        fixture.reset();
    }

    // This workstation read card 41, another one then wrote `other`, and
    // this one writes `written`.
    void anUpdateComparesWhatItWrites_data()
    {
        QTest::addColumn<QString>("other");        // assignments of the other workstation's update
        QTest::addColumn<QVariantMap>("written");  // field -> value this workstation writes
        QTest::addColumn<QVariantMap>("read");     // read values that differ from cardAsRead()
        QTest::addColumn<QStringList>("readChecks");
        QTest::addColumn<QStringList>("stamps");
        QTest::addColumn<QString>("refusal");      // "", "changed" or "gone"
        QTest::addColumn<QString>("stored");       // a condition card 41 then meets

        const QVariantMap contactoA{{QStringLiteral("contacto"), QStringLiteral("A")}};
        const QVariantMap importe{{QStringLiteral("importe"), 0.5}};
        const QVariantMap total{{QStringLiteral("total"), 3.06}};
        const QVariantMap conSello{{QStringLiteral("contacto"), QStringLiteral("A")},
                                   {QStringLiteral("usuario"), QStringLiteral("PEDRO")}};
        const QStringList none;
        const QStringList estado{QStringLiteral("estado")};
        const QStringList usuario{QStringLiteral("usuario")};

        QTest::newRow("written column changed meanwhile")
            << "contacto = 'B'" << contactoA << QVariantMap() << none << none << "changed" << "contacto = 'B'";
        QTest::newRow("same value written meanwhile")
            << "contacto = 'A'" << contactoA << QVariantMap() << none << none << "" << "contacto = 'A'";
        QTest::newRow("other column changed meanwhile is kept")
            << "usuario = 'LUIS'" << contactoA << QVariantMap() << none << none << ""
            << "contacto = 'A' and usuario = 'LUIS'";
        QTest::newRow("worked-out total changed meanwhile")
            << "total = 4.92" << total << QVariantMap() << none << none << "changed" << "total = 4.92";
        QTest::newRow("read check not written, changed meanwhile")
            << "estado = 2" << contactoA << QVariantMap() << estado << none << "changed"
            << "contacto = 'Contacto' and estado = 2";
        QTest::newRow("read check not written, unchanged")
            << "usuario = 'LUIS'" << contactoA << QVariantMap() << estado << none << "" << "contacto = 'A'";
        QTest::newRow("stamp changed meanwhile")
            << "usuario = 'LUIS'" << conSello << QVariantMap() << none << usuario << ""
            << "contacto = 'A' and usuario = 'PEDRO'";
        QTest::newRow("stamp written with a column changed meanwhile")
            << "contacto = 'B'" << conSello << QVariantMap() << none << usuario << "changed"
            << "contacto = 'B' and usuario = 'ANA'";
        QTest::newRow("a stamp that is not named is compared")
            << "usuario = 'LUIS'" << conSello << QVariantMap() << none << none << "changed"
            << "contacto = 'Contacto' and usuario = 'LUIS'";
        QTest::newRow("decimal summed elsewhere, read here at its scale")
            << "importe = 0.1 + 0.2" << importe << QVariantMap() << none << none << "" << "importe = 0.5";
        QTest::newRow("decimal summed here, stored at its scale")
            << "" << importe << QVariantMap{{QStringLiteral("importe"), 0.1 + 0.2}} << none << none << ""
            << "importe = 0.5";
        QTest::newRow("decimal changed in its last place")
            << "importe = 0.3001" << importe << QVariantMap() << none << none << "changed" << "importe = 0.3001";
        QTest::newRow("null read, given a value meanwhile")
            << "contacto = 'B'" << contactoA << QVariantMap{{QStringLiteral("contacto"), QVariant(QMetaType(QMetaType::QString))}}
            << none << none << "changed" << "contacto = 'B'";
        QTest::newRow("a field of another table is never written")
            << "" << QVariantMap{{QStringLiteral("descripcion"), QStringLiteral("Dos")},
                                 {QStringLiteral("contacto"), QStringLiteral("A")}}
            << QVariantMap() << none << none << "" << "contacto = 'A'";
        QTest::newRow("gone meanwhile")
            << "delete" << contactoA << QVariantMap() << none << none << "gone" << "1 = 1";
    }
    void anUpdateComparesWhatItWrites()
    {
        QFETCH(QString, other);
        QFETCH(QVariantMap, written);
        QFETCH(QVariantMap, read);
        QFETCH(QStringList, readChecks);
        QFETCH(QStringList, stamps);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);

        QList<QVariant> asRead = cardAsRead();
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            asRead[field(it.key())] = it.value();
        if (other == u"delete")
            fixture->exec(QStringLiteral("delete from rw_ficha where numero = 41"));
        else if (!other.isEmpty())
            fixture->exec(QStringLiteral("update rw_ficha set %1 where numero = 41").arg(other));
        QList<QVariant> row = asRead;
        QList<bool> set(fields.size(), false);
        for (auto it = written.cbegin(); it != written.cend(); ++it) {
            row[field(it.key())] = it.value();
            set[field(it.key())] = true;
        }

        QString refused;
        try {
            writer(readChecks, stamps).update(row, set, asRead);
        } catch (const RowChanged &e) {
            refused = e.gone() ? QStringLiteral("gone") : QStringLiteral("changed");
            QCOMPARE(e.message(),
                     QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(cards(QStringLiteral("numero = 41 and ") + stored), refusal == u"gone" ? 0 : 1);
        QCOMPARE(cards(QStringLiteral("numero = 42 and contacto = 'Otro' and usuario = 'ANA'")), 1);
    }

    // A row another workstation changed or deleted since it was read is
    // refused, the deleted one as gone (its list is read again).
    void aDeleteComparesEveryColumnRead_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("refusal"); // "", "changed" or "gone"
        QTest::newRow("unchanged") << "" << "";
        QTest::newRow("a column changed meanwhile")
            << "update rw_ficha set usuario = 'LUIS' where numero = 41" << "changed";
        QTest::newRow("decimal summed elsewhere") << "update rw_ficha set importe = 0.1 + 0.2 where numero = 41" << "";
        QTest::newRow("decimal changed in its last place")
            << "update rw_ficha set importe = 0.3001 where numero = 41" << "changed";
        QTest::newRow("gone meanwhile") << "delete from rw_ficha where numero = 41" << "gone";
    }
    void aDeleteComparesEveryColumnRead()
    {
        QFETCH(QString, other);
        QFETCH(QString, refusal);
        if (!other.isEmpty())
            fixture->exec(other);
        QString refused;
        try {
            writer().remove(cardAsRead());
        } catch (const RowChanged &e) {
            refused = e.gone() ? QStringLiteral("gone") : QStringLiteral("changed");
            QCOMPARE(e.message(),
                     QStringLiteral("El registro fue modificado o borrado por otro usuario. Por favor verifique."));
        }
        QCOMPARE(refused, refusal);
        QCOMPARE(cards(QStringLiteral("numero = 41")), refusal == u"changed" ? 1 : 0);
        QCOMPARE(cards(QStringLiteral("numero = 42")), 1);
    }

    // An insert writes what was set or holds a value, the table's columns
    // only; reading the row back gives what the table holds.
    void anInsertWritesTheTablesColumnsAndReadsThemBack()
    {
        const RowWriter w = writer();
        QList<QVariant> row{43, QVariant(), QStringLiteral("Nuevo"), 1.23456, QVariant(), QStringLiteral("ANA"),
                            QStringLiteral("no es columna")};
        QList<bool> set(fields.size(), false);
        w.insert(row, set);
        QCOMPARE(cards(QStringLiteral("numero = 43 and contacto = 'Nuevo' and estado is null")), 1);
        QVERIFY(w.reread(row));
        QCOMPARE(row[field(QStringLiteral("importe"))].toDouble(), 1.2346); // the column's scale
        QCOMPARE(row[field(QStringLiteral("descripcion"))].toString(), QStringLiteral("no es columna"));

        fixture->exec(QStringLiteral("delete from rw_ficha where numero = 43"));
        QVERIFY(!w.reread(row));
        QCOMPARE(row[field(QStringLiteral("contacto"))].toString(), QStringLiteral("Nuevo"));
    }
};

QTEST_MAIN(TestRowWriter)
#include "tst_rowwriter.moc"
