#pragma once

#include "data/number_parsing.h"

#include <QDate>
#include <QString>
#include <QTime>

// Times typed as "hh:mm" texts, worked hours as decimal numbers, and the
// texts the program writes for dates and times.

// Keeps digits and ':' (a '.' counts as ':') up to the first other character,
// then puts a leading zero on a one-digit hour: "8.30" -> "08:30",
// "10:15 am" -> "10:15", "9" -> "09:00", "" -> "00:00". Nothing else is
// added: "12" stays "12", "1030" stays "1030".
QString NormalizaHora(const QString &Texto);

// Minutes from HoraInicio on FechaInicio to HoraFin on FechaFin, negative when
// the end comes first; CalculaHoras counts them. The times must be in hh:mm
// form; otherwise ConversionError. Without both dates only the times count;
// an end of "00:00" on the start date is midnight at the end of that day.
qint64 spanMinutes(const QString &HoraInicio, const QString &HoraFin, const QDate &FechaInicio, const QDate &FechaFin);

// Hours worked from HoraInicio on FechaInicio to HoraFin on FechaFin, less
// the rest time Descanso (hours). The times must be in hh:mm form; otherwise
// ConversionError. An end of "00:00" on the start date is midnight at the end
// of that day. A span that ends before it starts gives 0.
double CalculaHoras(const QString &HoraInicio, const QString &HoraFin, const QDate &FechaInicio,
                    const QDate &FechaFin, double Descanso);

// Hours as the whole minutes they were counted in: a figure stored at four
// decimals (20 minutes: 0.3333) gives its minutes back exactly. Sums of
// hours are made in minutes, so that any sequence adds up to its total.
qint64 wholeMinutes(double hours);

// The texts the program writes for a time and a date: "hh:mm" on the 24-hour
// clock, and "dd/mm/yyyy" whatever the machine's locale. An invalid value
// gives an empty text.
QString hourText(const QTime &time);
QString dateText(const QDate &date);

// A date typed as clerks type them (DateText::read: "20/03/2025",
// "20/3/25", "20032025"); ConversionError when it is not one.
QDate dateFromText(const QString &text);
