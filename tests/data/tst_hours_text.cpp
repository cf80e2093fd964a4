/*
 * Checks the text helpers for hours, typed numbers, padded texts and dates, plus the grid helpers
 * that delete a row or clear a QStandardItemModel. fill builds a model from "a|b" rows and rows
 * reads it back the same way, so each grid case compares plain strings. Inputs a helper cannot
 * read are expected to throw ConversionError, except where a case expects a zero or padded result
 * instead.
 */
#include "data/grid_models.h"
#include "data/hours_text.h"
#include "data/number_parsing.h"
#include "data/text_padding.h"

#include <QStandardItemModel>
#include <QtTest>

// Hours, typed numbers, fitted texts and the rows of text grids.
class TestHoursText : public QObject
{
    Q_OBJECT

    // A grid model: one row per text, cells separated by '|'.
    static void fill(QStandardItemModel &model, const QStringList &rows)
    {
        // Clearing first also drops header labels and columns, so each call starts from an empty
        // model.
        model.clear();
        for (const QString &row : rows) {
            QList<QStandardItem *> items;
            for (const QString &cell : row.split(u'|'))
                items << new QStandardItem(cell);
            model.appendRow(items);
        }
    }

    static QStringList rows(const QStandardItemModel &model)
    {
        QStringList result;
        // Every column of every row is read, so a row of two empty cells comes back as "|".
        for (int row = 0; row < model.rowCount(); ++row) {
            QStringList cells;
            for (int col = 0; col < model.columnCount(); ++col)
                cells << model.index(row, col).data().toString();
            result << cells.join(u'|');
        }
        return result;
    }

private Q_SLOTS:
    void NormalizaHora_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("hora");
        // A point counts as the colon. Text after the time is dropped, and an empty or letter-led
        // text gives 00:00. A lone one-digit hour is padded, while two- and four-digit texts come
        // back as typed.
        QTest::newRow("dot for colon") << "8.30" << "08:30";
        QTest::newRow("rest ignored") << "10:15 am" << "10:15";
        QTest::newRow("empty") << "" << "00:00";
        QTest::newRow("hour alone") << "9" << "09:00";
        QTest::newRow("one-digit hour") << "8:30" << "08:30";
        QTest::newRow("two digits stay") << "12" << "12";
        QTest::newRow("four digits stay") << "1030" << "1030";
        QTest::newRow("letters first") << "am 10:15" << "00:00";
    }

    void NormalizaHora()
    {
        QFETCH(QString, texto);
        QFETCH(QString, hora);
        QCOMPARE(::NormalizaHora(texto), hora);
    }

    void CalculaHoras_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fin");
        QTest::addColumn<int>("daysLater");
        QTest::addColumn<double>("descanso");
        QTest::addColumn<double>("horas");
        // 08:30 to 10:15 is 105 minutes, 1.75 hours. With a rest: 08:15 to 10:30 is 2.25 hours,
        // less 0.5, also 1.75.
        QTest::newRow("same day") << "08:30" << "10:15" << 0 << 0.0 << 1.75;
        QTest::newRow("with a rest") << "08:15" << "10:30" << 0 << 0.5 << 1.75;
        // A negative span gives 0, not a negative number of hours.
        QTest::newRow("end before start") << "14:00" << "09:00" << 0 << 0.5 << 0.0;
        QTest::newRow("end before start within the hour") << "10:30" << "10:15" << 0 << 0.0 << 0.0;
        // On the same day, 00:00 counts as 24:00, so 22:30 to midnight is 1.5 hours.
        QTest::newRow("ends at midnight") << "22:30" << "00:00" << 0 << 0.0 << 1.5;
        QTest::newRow("overnight") << "22:00" << "02:00" << 1 << 0.0 << 4.0;
        // 08:00 to 10:00 on the next day is 26 hours; less a rest of one hour, 25.
        QTest::newRow("next day, later hour") << "08:00" << "10:00" << 1 << 1.0 << 25.0;
        // 17:45 to 08:15 two days later is 6.25 + 24 + 8.25 = 38.5 hours.
        QTest::newRow("two days later") << "17:45" << "08:15" << 2 << 0.0 << 38.5;
        QTest::newRow("end date before start date") << "08:00" << "10:00" << -1 << 0.0 << 0.0;
        // Here midnight is the start of the end day: 20:00 to 00:00 two days later gives 28 hours,
        // not 52.
        QTest::newRow("midnight two days later") << "20:00" << "00:00" << 2 << 0.0 << 28.0;
        QTest::newRow("midnight of the day before") << "08:00" << "00:00" << -1 << 0.0 << 0.0;
        // More minutes apart than an int holds.
        QTest::newRow("5,000 years later") << "08:00" << "10:00" << 1826250 << 0.0 << 43830002.0;
        QTest::newRow("5,000 years earlier") << "08:00" << "10:00" << -1826250 << 0.0 << 0.0;
    }

    void CalculaHoras()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fin);
        QFETCH(int, daysLater);
        QFETCH(double, descanso);
        QFETCH(double, horas);
        const QDate day(2024, 5, 10);
        QCOMPARE(::CalculaHoras(inicio, fin, day, day.addDays(daysLater), descanso), horas);
    }

    void CalculaHorasRefusesTimesNotInHhMm_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("fin");
        // CalculaHoras wants strict hh:mm, so it refuses the forms NormalizaHora would pad.
        QTest::newRow("hour without minutes") << "12" << "13:00";
        QTest::newRow("one-digit hour") << "08:00" << "9:00";
        QTest::newRow("empty") << "08:00" << "";
    }

    void CalculaHorasRefusesTimesNotInHhMm()
    {
        QFETCH(QString, inicio);
        QFETCH(QString, fin);
        const QDate day(2024, 5, 10);
        QVERIFY_THROWS_EXCEPTION(ConversionError, ::CalculaHoras(inicio, fin, day, day, 0));
    }

    void ValorNumerico_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<double>("valor");
        QTest::addColumn<bool>("refused");
        // Currency signs, blanks and thousands commas are dropped. Empty or letter-only text gives
        // 0 rather than an error.
        QTest::newRow("amount with signs") << "$ 1,250.50" << 1250.5 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("letters only") << "abc" << 0.0 << false;
        QTest::newRow("negative") << "-12.5" << -12.5 << false;
        QTest::newRow("no integer part") << ".5" << 0.5 << false;
        // A minus anywhere but in front, or a second point, is refused.
        QTest::newRow("lone minus") << "-" << 0.0 << true;
        QTest::newRow("minus inside") << "1-2" << 0.0 << true;
        QTest::newRow("two points") << "1.2.3" << 0.0 << true;
        // Digits of other scripts are read by their value, even when mixed with another script,
        // and the comma is still dropped as grouping.
        QTest::newRow("full-width digits") << QStringLiteral("１２") << 12.0 << false;
        QTest::newRow("Arabic-Indic digits and a point") << QStringLiteral("٣.٥") << 3.5 << false;
        QTest::newRow("digits of two scripts") << QStringLiteral("1２,5००") << 12500.0 << false;
    }

    void ValorNumerico()
    {
        QFETCH(QString, texto);
        QFETCH(double, valor);
        QFETCH(bool, refused);
        if (refused)
            QVERIFY_THROWS_EXCEPTION(ConversionError, ::ValorNumerico(texto));
        else
            QCOMPARE(::ValorNumerico(texto), valor);
    }

    void RellenaTexto_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("result");
        // Modo 0 centres: ABC in width 8 leaves 5 spaces, 2 go on each side and the odd one is
        // dropped, giving 7 characters.
        QTest::newRow("centred, odd difference") << "ABC" << 0 << 8 << "  ABC  ";
        QTest::newRow("centred, even difference") << "AB" << 0 << 6 << "  AB  ";
        // A text longer than the width is cut to it, keeping the left part.
        QTest::newRow("cut to the width") << "ABCDEFGH" << 0 << 5 << "ABCDE";
        QTest::newRow("exact width") << "ABCDE" << 1 << 5 << "ABCDE";
        // Modo 1 pads on the left and modo 2 on the right, up to the full width.
        QTest::newRow("left, full fill") << "ABC" << 1 << 6 << "   ABC";
        QTest::newRow("right, full fill") << "ABC" << 2 << 6 << "ABC   ";
        // Modo 5 and 6 pad with half the difference: 8 - 3 = 5 gives 2 spaces.
        QTest::newRow("left, half fill") << "ABC" << 5 << 8 << "  ABC";
        QTest::newRow("right, half fill") << "ABC" << 6 << 8 << "ABC  ";
        // 40 - 16 = 24 spaces, 12 on each side.
        QTest::newRow("ticket line") << "ORDEN DE TRABAJO" << 0 << 40 << QString(12, u' ') + "ORDEN DE TRABAJO" + QString(12, u' ');
    }

    void RellenaTexto()
    {
        QFETCH(QString, texto);
        QFETCH(int, modo);
        QFETCH(int, ancho);
        QFETCH(QString, result);
        QCOMPARE(::RellenaTexto(u' ', texto, modo, ancho), result);
    }

    void dateFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        // The day comes first, then the month, as dd/MM/yyyy. Blanks around the text and one-digit
        // days and months are accepted.
        QTest::newRow("full") << "05/03/2024" << QDate(2024, 3, 5);
        QTest::newRow("short day and month") << " 5/3/2024 " << QDate(2024, 3, 5);
        // A date not in the calendar is refused like a text that is no date.
        QTest::newRow("no such day") << "31/02/2024" << QDate();
        QTest::newRow("not a date") << "mañana" << QDate();
    }

    void dateFromText()
    {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        if (date.isValid())
            QCOMPARE(::dateFromText(text), date);
        else
            QVERIFY_THROWS_EXCEPTION(ConversionError, ::dateFromText(text));
    }

    void BorraFilaGrid_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("renumber");
        QTest::addColumn<QStringList>("after");
        // Renumbering writes each remaining data row's model index into its first cell, which is
        // why title rows count.
        QTest::newRow("renumbered below a title row")
            << QStringList{"#|Código", "1|A", "2|B", "3|C"} << 1 << 1 << true << QStringList{"#|Código", "1|B", "2|C"};
        QTest::newRow("not renumbered") << QStringList{"1|A", "2|B", "3|C"} << 0 << 1 << false
                                        << QStringList{"1|A", "3|C"};
        // With no title rows, numbers start at 0. A row whose first cell is empty keeps it empty
        // but still takes up its index.
        QTest::newRow("renumbered without title rows, empty first cells stay empty")
            << QStringList{"1|A", "2|B", "|C", "4|D"} << 0 << 0 << true << QStringList{"0|B", "|C", "2|D"};
        QTest::newRow("renumbered below two title rows")
            << QStringList{"#|Código", "#|Nombre", "2|A", "3|B", "4|C"} << 2 << 2 << true
            << QStringList{"#|Código", "#|Nombre", "2|B", "3|C"};
        QTest::newRow("last row") << QStringList{"1|A", "2|B"} << 0 << 1 << true << QStringList{"1|A"};
        // Deleting the only data row leaves one blank row rather than none.
        QTest::newRow("only row is emptied") << QStringList{"#|Código", "1|A"} << 1 << 1 << true
                                             << QStringList{"#|Código", "|"};
        // A row past the end leaves the model unchanged.
        QTest::newRow("beyond the last row") << QStringList{"1|A", "2|B"} << 0 << 2 << true
                                             << QStringList{"1|A", "2|B"};
    }

    void BorraFilaGrid()
    {
        QFETCH(QStringList, before);
        QFETCH(int, fixedRows);
        QFETCH(int, row);
        QFETCH(bool, renumber);
        QFETCH(QStringList, after);
        QStandardItemModel model;
        fill(model, before);
        ::BorraFilaGrid(model, row, renumber, fixedRows);
        QCOMPARE(rows(model), after);
    }

    void LimpiaGrid()
    {
        QStandardItemModel model;
        fill(model, {"1|A", "2|B", "3|C"});
        model.setHorizontalHeaderLabels({QStringLiteral("#"), QStringLiteral("Código")});
        ::LimpiaGrid(model, 1);
        QCOMPARE(rows(model), QStringList{"|"});
        QCOMPARE(model.columnCount(), 2);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString());
        QCOMPARE(model.property("ColumnasFijas").toInt(), 1);

        // Even a model with no rows gets its one empty row.
        QStandardItemModel empty(0, 3);
        ::LimpiaGrid(empty, 0);
        QCOMPARE(empty.rowCount(), 1);
    }
};

QTEST_GUILESS_MAIN(TestHoursText)
#include "tst_hours_text.moc"
