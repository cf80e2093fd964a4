#pragma once

#include "datafixture.h"

#include <QDate>

// Service requests for the query and report suites, on top of the demo
// company's: a request of company 01 with what the tests look at.
struct ServiceRow
{
    QString loc = QStringLiteral("01");
    QString tdo = QStringLiteral("SS");
    int numero = 0;
    QVariant projecto; // null: none
    QVariant fase;
    QString cliente = QStringLiteral("1");
    int status = 1;
    QVariant tecnico = 1;
    QDate inicio, fin;
    QString garantia = QStringLiteral("N");
    QString observacion;
    QString comentario;
};

// Of the demo company's own requests only 41 of the main office and 1 of
// the second office stay, so that a suite's rows are the ones it states.
inline void keepOnlyRequests41And1(const DataFixture &fx)
{
    for (const char *table : {"solicitud_servicio_material", "solicitud_servicio"})
        fx.exec(QStringLiteral("delete from %1 where codigo_compania = '01' and not ("
                               "(codigo_localidad = '01' and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 41)"
                               " or (codigo_localidad = '02' and codigo_tipo_documento = 'SS' and numero_solicitud_servicio = 1))")
                    .arg(QLatin1String(table)));
}

inline QVariant orNull(const QVariant &value, QMetaType::Type type)
{
    return value.isValid() && !(value.userType() == QMetaType::QDate && !value.toDate().isValid())
               ? value
               : QVariant(QMetaType(type));
}

inline void addService(const DataFixture &fx, const ServiceRow &r)
{
    fx.exec(QStringLiteral("insert into solicitud_servicio (codigo_compania, codigo_localidad, codigo_tipo_documento,"
                           " numero_solicitud_servicio, fecha_inicio_estimada, fecha_inicio, fecha_fin, codigo_projecto,"
                           " codigo_fase, codigo_cliente, codigo_status_servicio, codigo_recurso_tecnico, observacion,"
                           " comentario_tecnico, ind_garantia, hora_inicio, hora_fin, numero_referencia)"
                           " values ('01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '08:00', '10:00', ?)"),
            {r.loc, r.tdo, r.numero, orNull(r.inicio, QMetaType::QDate), orNull(r.inicio, QMetaType::QDate),
             orNull(r.fin, QMetaType::QDate), orNull(r.projecto, QMetaType::Int), orNull(r.fase, QMetaType::Int),
             r.cliente, r.status, orNull(r.tecnico, QMetaType::Int), r.observacion, r.comentario, r.garantia,
             QStringLiteral("R-%1").arg(r.numero)});
}
