#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// What the main window computes and reads at start-up and exit, apart from
// its widgets.

// "dd-mmmm-yyyy" with the Spanish month name, whatever the machine's
// language: 05-marzo-2025.
QString longDateText(const QDate &date);

// The process titles of the session, read from the status tables of the
// company: each title is descripcion_proceso of its status code (services 1
// to 4, projects 1 to 6), empty when the company has no such row.
void readProcessTitles(const QSqlDatabase &db, const QString &ciaCodigo);

// The resource (technician) linked to the user in the company; 0 when none.
int userResource(const QSqlDatabase &db, const QString &ciaCodigo, const QString &usrCodigo);

// Leaves the defaults file as the single line "0", so that the next start
// asks again: the first folder's default.txt when it exists, else the
// second folder's (created, folder and all). Throws UserError with the file
// error.
void writeExitDefaults();

// Minutes of the hour passed from `desde` to `ahora`, counted modulo 60 (a
// refresh at minute 58 is three minutes old at minute 1).
int minutesSince(int desde, int ahora);
