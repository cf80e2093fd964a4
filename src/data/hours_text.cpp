#include "hours_text.h"

#include <QLocale>

namespace {

constexpr int MinutesPerDay = 24 * 60;

int timePart(const QString &hora, int from)
{
    bool ok = false;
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
    if (hora.size() > 1 && hora[1] == u':')
        hora.prepend(u'0');
    if (hora.size() < 2)
        hora = u'0' + hora + QStringLiteral(":00");
    return hora;
}

double CalculaHoras(const QString &HoraInicio, const QString &HoraFin, const QDate &FechaInicio,
                    const QDate &FechaFin, double Descanso)
{
    const int start = minutesOf(HoraInicio);
    int end = minutesOf(HoraFin);
    const qint64 days = FechaInicio.isValid() && FechaFin.isValid() ? FechaInicio.daysTo(FechaFin) : 0;
    if (days == 0 && end == 0)
        end = MinutesPerDay; // work that ends at midnight
    else
        end += int(days) * MinutesPerDay;
    if (end < start)
        return 0;
    return (end - start) / 60.0 - Descanso;
}

double ValorNumerico(const QString &Texto)
{
    QString kept;
    for (const QChar c : Texto) {
        if (c.isDigit() || c == u'-' || c == u'.')
            kept += c;
    }
    if (kept.isEmpty())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(kept, &ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' no es un valor numérico válido.").arg(Texto));
    return value;
}

QString RellenaTexto(QChar Relleno, const QString &Texto, int Modo, int Ancho)
{
    const int width = qMax(0, Ancho);
    if (Texto.size() >= width)
        return Texto.left(width);
    const int missing = width - int(Texto.size());
    switch (Modo) {
    case 0: {
        const QString fill(missing / 2, Relleno);
        return fill + Texto + fill;
    }
    case 1:
        return QString(missing, Relleno) + Texto;
    case 2:
        return Texto + QString(missing, Relleno);
    case 5:
        return QString(missing / 2, Relleno) + Texto;
    case 6:
        return Texto + QString(missing / 2, Relleno);
    default:
        return Texto;
    }
}

QString hourText(const QTime &time)
{
    return time.isValid() ? time.toString(QStringLiteral("hh:mm")) : QString();
}

QString dateText(const QDate &date)
{
    return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate dateFromText(const QString &text)
{
    const QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    if (!date.isValid())
        throw ConversionError(QStringLiteral("'%1' no es una fecha válida.").arg(text));
    return date;
}
