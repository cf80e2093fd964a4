#pragma once

#include "platform/db/querybuilder.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Service requests generated from the recurring-service templates that fall
// due in a date range, and the templates moved on to their next due date.

// The next due date after `due` by the template's frequency ('1' daily,
// '2' weekly, '3' every fifteen days, '4' monthly, '5' quarterly,
// '6' half-yearly, '7' yearly). Monthly and longer keep the due date's day,
// or take the month's last day when the month is shorter; a due date so
// shortened (on its month's last day, before the template's day `dia`)
// goes back to the template's day where the month has it: 31/01, 28/02,
// 31/03, 30/04. No date for any other frequency.
std::optional<QDate> nextServiceDate(const QDate &due, const QString &frecuencia, int dia);

// The day a request is generated for: the generation day in the due date's
// month, or the month's last day when the month is shorter.
QDate serviceStartDate(const QDate &due, int dia);

// The window's boxes as typed. `frecuencia` is the text of the frequency
// box ("T-Todos", "4-Mensual"...): anything but the first item, also a text
// that is no item, narrows the selection to the frequency of its first
// character ("Mensual" finds none).
struct RecurringCriteria
{
    QString tipoDocumento;
    QString frecuencia;
    QString tipoCliente;
    QString grupoCliente;
    QString cliente;
    QString desde; // dd/mm/yyyy
    QString hasta;
    QString dia;
};

// The frequencies offered, as the box lists them ("T-Todos" first).
const QStringList &frecuenciasGeneracion();

// The templates of the session company and location due in the range, with
// their client, ordered by client and template number. Dates and the day
// are read first: a box that holds no date or number refuses with a message.
QueryBuilder dueTemplatesQuery(const Dialect &dialect, const QString &cia, const QString &loc,
                               const RecurringCriteria &criteria);

struct DueTemplate
{
    QString tipoDocumento;
    QString cliente;
    int numero = 0;
    QVariant proyecto;
    QVariant fase;
    QVariant status;
    QVariant supervisor;
    QVariant tecnico;
    QString descripcion;
    QDate vence; // fecha_siguiente_servicio
    QString frecuencia;
    int dia = 0; // dia_generacion: the template's day of the month
};
QList<DueTemplate> selectDueTemplates(const QSqlDatabase &db, const QString &cia, const QString &loc,
                                      const RecurringCriteria &criteria);

struct GenerationContext
{
    QString cia;
    QString loc;
    QString usr;
    QString tipoBaseDatos; // SQL Server saves each template by itself
    int dia = 0;
    QDateTime now;
};

struct GenerationSummary
{
    int generadas = 0;
    int frecuenciaNoValida = 0; // skipped: no next date for their frequency
    int yaGeneradas = 0;        // skipped: another run moved them on first
};

// Whether each template is committed by itself (the SQL Server engines).
bool commitsEachTemplate(const QString &tipoBaseDatos);

// One request per template, numbered by the template's document type, and
// the template moved on to its next due date. The template is taken first,
// by an update that holds only while it still has the due date it was
// selected with, so that two runs never generate it twice: the one that
// comes second skips it. Its number, request and update are written together
// or not at all. Any failure rolls back (all of the run, or on SQL Server
// the failing template) and is thrown. `progress` hears each template as it
// starts (1-based).
GenerationSummary generateRecurringServices(const QSqlDatabase &db, const GenerationContext &context,
                                            const QList<DueTemplate> &templates,
                                            const std::function<void(int)> &progress = {});

// The message that ends a run.
QString generationSummaryText(const GenerationSummary &summary);
