#pragma once

#include "platform/db/dataset.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>

// The recurring-service templates of a company for one location at a time,
// optionally of one client (servicio_recurrente), as their window keeps them.
// A new template takes the company, the criteria's location, status 0 and the
// creation stamps; its item number is the highest of the same company,
// location, document type and client plus one, taken when it is first saved
// (two users saving at once both succeed, with different numbers).
class PlantillasRecurrentes : public QObject
{
    Q_OBJECT
public:
    PlantillasRecurrentes(const QSqlDatabase &db, const QString &ciaCodigo, const QString &usrCodigo,
                          QObject *parent = nullptr);

    Dataset &tblSOLICITUD_SERVICIO() { return table_; }

    // Shows the templates of the location and, when a client is given, only
    // that client's: the rows are chosen by the select.
    void filtra(const QString &localidad, const QString &cliente);
    const QString &localidad() const { return location_; }
    const QString &cliente() const { return client_; }

    void cierra();

private:
    QSqlDatabase db_;
    QString company_;
    QString location_;
    QString client_;
    Dataset table_;
};

// Refuses a template whose billing day is not a day of the month (1 to 31)
// or whose end date comes before its start; blank values are allowed.
void compruebaPlantilla(const Dataset &plantilla);

// The rhythms offered, as shown; the column keeps the first character.
const QStringList &frecuenciasServicio();
