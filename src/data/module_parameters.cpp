/*
 * Maps suite module codes to their parameter tables and reads a company's parameter row. The row
 * can be opened as a Dataset for the session company, or one trimmed column can be read for any
 * company on any connection. Both readers take the table from parameterTable.
 */
#include "module_parameters.h"

#include "datamodulo.h"
#include "session.h"

#include "platform/db/errors.h"
#include "platform/db/sqlrun.h"

#include <QSqlQuery>

QString parameterTable(const QString &Modulo)
{
    // Keys match exactly, so "fac" in lowercase is unknown and gives an empty name.
    static const QHash<QString, QString> tables{
        {QStringLiteral("INV"), QStringLiteral("parametros_inv")},
        {QStringLiteral("FAC"), QStringLiteral("parametros_fac")},
        {QStringLiteral("CXC"), QStringLiteral("parametros_cxc")},
        {QStringLiteral("CNT"), QStringLiteral("parametros_con")},
        {QStringLiteral("CXP"), QStringLiteral("parametros_cxp")},
        {QStringLiteral("BCO"), QStringLiteral("parametros_bco")},
        {QStringLiteral("NOM"), QStringLiteral("parametros_nom")},
        {QStringLiteral("ACF"), QStringLiteral("parametros_acf")},
        {QStringLiteral("INM"), QStringLiteral("parametros_inm")},
        // this module's own table is named in the singular
        {QStringLiteral("OPE"), QStringLiteral("parametro_ope")},
    };
    return tables.value(Modulo);
}

std::unique_ptr<Dataset> AbreParametrosModulo(const QString &Modulo, QObject *parent)
{
    const QString table = parameterTable(Modulo);
    // The check runs before the statement is built, so an unknown code never produces a query.
    if (table.isEmpty())
        throw UserError(QStringLiteral("Módulo no válido: '%1'.").arg(Modulo));
    auto parameters = std::make_unique<Dataset>(
        FDataModulo().puntoventa(), QStringLiteral("select * from %1 where cia_codigo = :cia_codigo").arg(table),
        parent);
    parameters->setParam(QStringLiteral("cia_codigo"), session().CiaCodigo);
    parameters->open();
    return parameters;
}

QString moduleParameter(const QSqlDatabase &db, const QString &cia, const QString &Modulo, const QString &column)
{
    // Only the company is bound; the column and the table are written into the statement text.
    QSqlQuery q = execBound(
        db, QStringLiteral("select %1 from %2 where cia_codigo = ?").arg(column, parameterTable(Modulo)), {cia});
    // Only the first row is read, and a company without a row gives an empty text.
    return q.next() ? q.value(0).toString().trimmed() : QString();
}
