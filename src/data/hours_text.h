#pragma once

#include "platform/db/errors.h"

#include <QDate>
#include <QString>
#include <QTime>

// Times typed as "hh:mm" texts, worked hours as decimal numbers, amounts typed
// as text, and the fixed-width texts of printed tickets.

// A text that does not read as the number, date or time it should be.
class ConversionError : public UserError
{
public:
    using UserError::UserError;
};

// Keeps digits and ':' (a '.' counts as ':') up to the first other character,
// then puts a leading zero on a one-digit hour: "8.30" -> "08:30",
// "10:15 am" -> "10:15", "9" -> "09:00", "" -> "00:00". Nothing else is
// added: "12" stays "12", "1030" stays "1030".
QString NormalizaHora(const QString &Texto);

// Hours worked from HoraInicio on FechaInicio to HoraFin on FechaFin, less
// the rest time Descanso (hours). The times must be in hh:mm form; otherwise
// ConversionError. An end of "00:00" on the start date is midnight at the end
// of that day. A span that ends before it starts gives 0.
double CalculaHoras(const QString &HoraInicio, const QString &HoraFin, const QDate &FechaInicio,
                    const QDate &FechaFin, double Descanso);

// The number in a text typed with "." for decimals, whatever else it holds:
// only '-', '.' and the digits are kept ("$ 1,250.50" -> 1250.5). Nothing
// left gives 0; what is left but is no number ("-", "1-2", "1.2.3") throws
// ConversionError.
double ValorNumerico(const QString &Texto);

// Texto fitted to Ancho characters: cut to its first Ancho characters when it
// is that long; otherwise filled with Relleno on both sides (Modo 0, the
// result one character short when the difference is odd), on the left (1, 5)
// or on the right (2, 6). Modos 0, 5 and 6 fill half the difference, 1 and 2
// all of it. Other modes answer the text unchanged.
QString RellenaTexto(QChar Relleno, const QString &Texto, int Modo, int Ancho);

// The texts the program writes for a time and a date: "hh:mm" on the 24-hour
// clock, and "dd/mm/yyyy" whatever the machine's locale. An invalid value
// gives an empty text.
QString hourText(const QTime &time);
QString dateText(const QDate &date);

// A date typed in the short form "dd/mm/yyyy" (one-digit day and month
// accepted); ConversionError when it is not one.
QDate dateFromText(const QString &text);
