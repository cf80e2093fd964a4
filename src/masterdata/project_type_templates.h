#pragma once

#include "master_tables.h"
#include "platform/db/masterdetail.h"

#include <QSqlDatabase>

// The project types of a company and their templates, as the project-type
// window keeps them: the types; the phases of the current type; the
// activities and the other costs of the current phase. Each detail follows
// the current row of its master and a new detail row takes its master's
// keys; the code of a type or phase that has template rows cannot change.
// Deleting a type or a phase takes its template rows with it.
class PlantillasTipoProjecto : public QObject
{
    Q_OBJECT
public:
    PlantillasTipoProjecto(const QSqlDatabase &db, const QString &ciaCodigo, QObject *parent = nullptr);

    Dataset &tipos() { return types_; }
    Dataset &fases() { return phases_; }
    Dataset &actividades() { return activities_; }
    Dataset &otrosCostos() { return otherCosts_; }
    WindowLookups &listas() { return lists_; }

    // Opens the lookup lists, then the types; the details follow.
    void abre();
    // Posts whatever is pending, details first (a refusal leaves it pending),
    // then closes the tables and the lists.
    void cierra();

private:
    QSqlDatabase db_;
    Dataset types_;
    Dataset phases_;
    Dataset activities_;
    Dataset otherCosts_;
    WindowLookups lists_;
    MasterDetailLink typePhases_;
    MasterDetailLink phaseActivities_;
    MasterDetailLink phaseOtherCosts_;
};

// Delete the template below a project type (its phases with their
// activities and other costs) or below one of its phases (its activities and
// other costs), in the transaction in which the window deletes the type or
// phase row itself, compared as read: a row changed elsewhere meanwhile is
// refused and keeps its template.
void deleteTypeTemplate(const QSqlDatabase &db, const QVariant &ciaCodigo, const QVariant &tipo);
void deletePhaseTemplateDetails(const QSqlDatabase &db, const QVariant &ciaCodigo, const QVariant &tipo,
                                const QVariant &fase);
