#include "crm_entries.h"

const QStringList &crmColumns()
{
    static const QStringList columns{
        QStringLiteral("codigo_compania"),       QStringLiteral("codigo_tipo_crm"),
        QStringLiteral("numero"),                QStringLiteral("codigo_cliente"),
        QStringLiteral("codigo_proyecto"),       QStringLiteral("codigo_status_crm"),
        QStringLiteral("fecha_inicio_estimada"), QStringLiteral("fecha_fin_estimada"),
        QStringLiteral("descripcion"),           QStringLiteral("comentario"),
        QStringLiteral("contacto_responsable")};
    return columns;
}

QueryBuilder composeCrmSearch(const QString &cliente, const QString &proyecto, const QDate &desde, const QDate &hasta,
                              const Dialect &dialect, const QString &company)
{
    QueryBuilder q(dialect);
    q.line(QStringLiteral("select crm.*,"))
        .line(QStringLiteral("       tcr.descripcion descripcion_tipo_crm,"))
        .line(QStringLiteral("       scr.descripcion descripcion_status_crm"))
        .line(QStringLiteral("  from crm crm,"))
        .line(QStringLiteral("       tipo_crm tcr,"))
        .line(QStringLiteral("       status_crm scr"))
        .bound(QStringLiteral(" where crm.codigo_compania = ?"), {company});
    q.equalsText(QStringLiteral("crm.codigo_cliente"), cliente);
    q.equalsNumber(QStringLiteral("crm.codigo_proyecto"), proyecto, QStringLiteral("Proyecto"));
    if (desde.isValid())
        q.from(QStringLiteral("crm.fecha_inicio_estimada"), desde);
    if (hasta.isValid())
        q.to(QStringLiteral("crm.fecha_inicio_estimada"), hasta);
    q.line(QStringLiteral("   and tcr.codigo_compania = crm.codigo_compania"))
        .line(QStringLiteral("   and tcr.codigo          = crm.codigo_tipo_crm"))
        .line(QStringLiteral("   and scr.codigo_compania = crm.codigo_compania"))
        .line(QStringLiteral("   and scr.codigo          = crm.codigo_status_crm"))
        .line(QStringLiteral(" order by crm.fecha_inicio_estimada,crm.codigo_tipo_crm,crm.numero"));
    return q;
}
