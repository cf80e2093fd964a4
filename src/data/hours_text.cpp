/*
 * Turns typed times into hh:mm text, counts worked hours between two dated times, and converts
 * dates and times to and from the program's texts. minutesOf reads two-character fields at
 * positions 0 and 3, so callers must pass hh:mm text, as NormalizaHora produces. A field that is
 * not a number throws ConversionError.
 */
#include "hours_text.h"

#include "platform/datetext.h"

#include <QLocale>

namespace {

constexpr int MinutesPerDay = 24 * 60;

int timePart(const QString &hora, int from)
{
    bool ok = false;
    // "8:30" fails here, because "8:" is not a number; times must be normalised first.
    const int value = hora.mid(from, 2).toInt(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' no es una hora válida.").arg(hora));
    return value;
}

// Minutes since midnight of a time in hh:mm form.
int minutesOf(const QString &hora)
{
    return timePart(hora, 0) * 60 + timePart(hora, 3);
}

} // namespace

QString NormalizaHora(const QString &Texto)
{
    QString hora;
    for (const QChar c : Texto) {
        if (c.isDigit() || c == u':')
            hora += c;
        else if (c == u'.')
            hora += u':';
        else
            break;
    }
    if (hora.isEmpty())
        return QStringLiteral("00:00");
    // "8:30" becomes "08:30".
    if (hora.size() > 1 && hora[1] == u':')
        hora.prepend(u'0');
    // "9" becomes "09:00".
    if (hora.size() < 2)
        hora = u'0' + hora + QStringLiteral(":00");
    return hora;
}

qint64 spanMinutes(const QString &HoraInicio, const QString &HoraFin, const QDate &FechaInicio, const QDate &FechaFin)
{
    // In 64 bits: dates thousands of years apart hold more minutes than an int.
    const qint64 start = minutesOf(HoraInicio);
    qint64 end = minutesOf(HoraFin);
    const qint64 days = FechaInicio.isValid() && FechaFin.isValid() ? FechaInicio.daysTo(FechaFin) : 0;
    // Example: 22:00 to 00:00 on the same date gives end 1440 and a span of 120 minutes. The same
    // times one day apart also give end 1440.
    if (days == 0 && end == 0)
        end = MinutesPerDay; // work that ends at midnight
    else
        end += days * MinutesPerDay;
    return end - start;
}

double CalculaHoras(const QString &HoraInicio, const QString &HoraFin, const QDate &FechaInicio,
                    const QDate &FechaFin, double Descanso)
{
    const qint64 span = spanMinutes(HoraInicio, HoraFin, FechaInicio, FechaFin);
    if (span < 0)
        return 0;
    // Example: 08:00 to 17:30 on the same date with Descanso 1 gives 570/60 - 1 = 8.5. Only the
    // span is checked, so a long rest can still make the result negative.
    return double(span) / 60.0 - Descanso;
}

qint64 wholeMinutes(double hours)
{
    // A stored 0.3333 hours is 19.998 minutes, and rounding brings it back to 20.
    return qRound64(hours * 60.0);
}

QString hourText(const QTime &time)
{
    return DateText::writeTime(time);
}

QString dateText(const QDate &date)
{
    return DateText::write(date);
}

QDate dateFromText(const QString &text)
{
    const QDate date = DateText::read(text);
    if (!date.isValid())
        throw ConversionError(QStringLiteral("'%1' no es una fecha válida.").arg(text));
    return date;
}
