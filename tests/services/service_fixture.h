#pragma once

#include "datafixture.h"

#include <QDateTime>

// The demo company without its service requests, the clock on a fixed
// working day, and the requests a suite adds: type SS of company 01,
// location 01, for client 1 and (unless told) project 1.
struct ServiceFixture : DataFixture
{
    const FixedClock clock{QDateTime(QDate(2026, 3, 10), QTime(9, 30, 15))}; // fixed once the demo is loaded

    ServiceFixture() : DataFixture(TestDatabase::Content::Demo)
    {
        session().UsrCodigo = QStringLiteral("ADMIN");
        exec(QStringLiteral("delete from solicitud_servicio_material"));
        exec(QStringLiteral("delete from solicitud_servicio"));
    }

    void request(int numero, int status, const QString &autorizado = QStringLiteral("N"),
                 const QVariant &proyecto = 1, const QString &fecha = QStringLiteral("2026-03-05"),
                 const QString &loc = QStringLiteral("01"))
    {
        exec(QStringLiteral("insert into solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                            " numero_solicitud_servicio, fecha_inicio_estimada, fecha_inicio, codigo_projecto,"
                            " codigo_cliente, codigo_status_servicio, ind_autorizado, codigo_recurso_tecnico,"
                            " cantidad_estimada, cantidad_ejecutada)"
                            " values ('01', ?, 'SS', ?, ?, ?, ?, '1', ?, ?, null, 2, 2)"),
             {loc, numero, fecha, status == 1 ? QVariant(QStringLiteral("2026-03-06")) : QVariant(), proyecto, status,
              autorizado});
    }
};
