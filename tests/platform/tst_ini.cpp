/*
 * Tests IniFile against a settings file with CRLF line ends, comments, a quoted value, case
 * variants and a repeated key. Lookups ignore the case of section and key names, trim unquoted
 * values and keep the first of two same-named keys. Reading is checked in several encodings and
 * for a missing file. Writing is checked by reading the result back and by comparing raw lines,
 * which shows that setValue edits lines in place and leaves comments, blank lines and line ends
 * alone.
 */
#include "platform/ini.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

// Settings files as Windows writes them.
class TestIni : public QObject
{
    Q_OBJECT

    static const QByteArray &windowsFile()
    {
        // The later "email" repeats "Email" in another case, and the listing test shows it is not
        // a second key.
        static const QByteArray bytes = "; configuración del taller\r\n"
                                        "[Parameter]\r\n"
                                        "Email = taller@empresa.do \r\n"
                                        "hostemail=smtp.empresa.do\r\n"
                                        "passwordemail=\"con espacios \"\r\n"
                                        "puertoemail=587\r\n"
                                        "email=segundo@empresa.do\r\n"
                                        ";comentado=1\r\n"
                                        "\r\n"
                                        "[otra]\r\n"
                                        "email=otra@empresa.do\r\n";
        return bytes;
    }

private Q_SLOTS:
    void values_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("present");
        QTest::newRow("names ignore case, value trimmed") << "parameter" << "EMAIL" << "taller@empresa.do" << true;
        QTest::newRow("plain") << "PARAMETER" << "hostemail" << "smtp.empresa.do" << true;
        QTest::newRow("quotes kept blanks inside") << "parameter" << "passwordemail" << "con espacios " << true;
        QTest::newRow("other section") << "otra" << "email" << "otra@empresa.do" << true;
        QTest::newRow("comment is no key") << "parameter" << "comentado" << "" << false;
        QTest::newRow("missing section") << "nada" << "email" << "" << false;
    }

    void values()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, present);
        const IniFile ini = IniFile::fromBytes(windowsFile());
        QCOMPARE(ini.contains(section, key), present);
        // For present keys the default is empty, so a match proves the file's value was read. For
        // absent keys the default is the expected value, so value() must fall back to it.
        QCOMPARE(ini.value(section, key, present ? QString() : value), value);
    }

    void listsSectionsAndKeys()
    {
        const IniFile ini = IniFile::fromBytes(windowsFile());
        // Sections keep the spelling they have in the file, even though lookups ignore case.
        QCOMPARE(ini.sections(), (QStringList{"Parameter", "otra"}));
        // The repeated "email" and the commented ";comentado" are not listed, so only four keys
        // remain.
        QCOMPARE(ini.keys(QStringLiteral("parameter")),
                 (QStringList{"Email", "hostemail", "passwordemail", "puertoemail"}));
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral("[parameter]\r\nemail=josé@empresa.do\r\n");
        // With WriteBom the encoder puts a byte order mark before the first text it encodes.
        QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
        QTest::newRow("UTF-8") << text.toUtf8();
        QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QTest::newRow("UTF-16 with BOM") << QByteArray(utf16(text));
        // In Latin-1 the é is a single byte, not a UTF-8 pair, so reading must tell the two
        // encodings apart.
        QTest::newRow("ANSI") << text.toLatin1();
        QTest::newRow("LF only") << QString(text).remove(u'\r').toUtf8();
    }

    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(IniFile::fromBytes(bytes).value(QStringLiteral("parameter"), QStringLiteral("email")),
                 QStringLiteral("josé@empresa.do"));
    }

    void missingFileReadsEmpty()
    {
        bool ok = true;
        // ok starts true, so the check below proves that read() cleared it.
        const IniFile ini = IniFile::read(QStringLiteral("/no/existe/configuracion.ini"), &ok);
        QVERIFY(!ok);
        QCOMPARE(ini.value(QStringLiteral("parameter"), QStringLiteral("email"), QStringLiteral("x")),
                 QStringLiteral("x"));
    }

    void writesBackKeepingTheRest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("configuracion.ini"));
        IniFile ini = IniFile::fromBytes(windowsFile());
        ini.setValue(QStringLiteral("PARAMETER"), QStringLiteral("hostEmail"), QStringLiteral("mail.empresa.do"));
        // A new key in an existing section goes after that section's last line, ";comentado=1",
        // and before the blank line that ends it.
        ini.setValue(QStringLiteral("parameter"), QStringLiteral("certificadoemail"), QStringLiteral("/etc/ca.pem"));
        ini.setValue(QStringLiteral("nueva"), QStringLiteral("clave"), QStringLiteral("valor"));
        QVERIFY(ini.write(path));

        bool ok = false;
        const IniFile again = IniFile::read(path, &ok);
        QVERIFY(ok);
        QCOMPARE(again.value(QStringLiteral("parameter"), QStringLiteral("hostemail")), QStringLiteral("mail.empresa.do"));
        QCOMPARE(again.value(QStringLiteral("parameter"), QStringLiteral("certificadoemail")), QStringLiteral("/etc/ca.pem"));
        QCOMPARE(again.value(QStringLiteral("nueva"), QStringLiteral("clave")), QStringLiteral("valor"));
        QCOMPARE(again.value(QStringLiteral("otra"), QStringLiteral("email")), QStringLiteral("otra@empresa.do"));

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Splitting on '\n' leaves each '\r' in place, so each comparison also checks that CRLF
        // line ends were kept.
        const QList<QByteArray> lines = file.readAll().split('\n');
        QCOMPARE(lines.value(0), QByteArray("; configuración del taller\r"));
        QCOMPARE(lines.value(3), QByteArray("hostemail=mail.empresa.do\r"));
        QCOMPARE(lines.value(7), QByteArray(";comentado=1\r"));
        QCOMPARE(lines.value(8), QByteArray("certificadoemail=/etc/ca.pem\r"));
        QCOMPARE(lines.value(9), QByteArray("\r"));
    }
};

QTEST_GUILESS_MAIN(TestIni)
#include "tst_ini.moc"
