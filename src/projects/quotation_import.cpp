/*
 * Imports a quotation's lines into a project, and checks beforehand whether that import would be
 * refused. checkQuotationImport reads three things in turn: the record of imports (ImportedSql),
 * any other project that names the quotation, and the quotation's first joined line.
 * importQuotation runs that check inside its own Transaction, rewrites the project's header,
 * records the import, and only then writes the rows. Those rows are a project article for every
 * line and, when a phase is given, a phase service for every service line. Costs are rounded to
 * MoneyScale at each step and summed into the returned QuotationImport.
 */
#include "projects/quotation_import.h"

#include "data/next_key.h"
#include "platform/db/amounts.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

// A quotation's lines whose article, product line and sub-line exist, in
// item order; `onlyServices` keeps the lines of service sub-lines.
QString quotationLinesSql(bool onlyServices)
{
    // Columns by index: 0 client, 1 state, 2 closed flag, 3 concept, 4 currency, 5 inventory type,
    // 6 article, 7 warehouse, 8 quantity, 9 article quantity, 10 length, 11 width, 12 price, 13
    // standard percent, 14 standard cost. The joins are inner, so a line whose article, line or
    // sub-line row is missing is dropped. A quotation with no joined line gives no row at all. %1
    // takes the service filter or nothing.
    return QStringLiteral(
               "select cot.clt_codigo, cot.cot_estado, cot.cot_ind_cerrada, cot.cot_concepto, cot.mon_codigo,"
               "       cod.tpi_codigo, cod.art_codigo, cod.alm_codigo, cod.dco_cantidad, cod.dco_cantidad_articulo,"
               "       cod.dco_largo, cod.dco_ancho, cod.dco_precio,"
               "       art.art_porciento_estandar, art.art_costo_estandar"
               "  from cotizaciones cot, cotizaciones_detalle cod, articulos art, lineas lin, sublineas sbl"
               " where cot.cia_codigo = ? and cot.loc_codigo = ? and cot.tdo_codigo = ? and cot.cot_codigo = ?"
               "   and cod.cia_codigo = cot.cia_codigo and cod.loc_codigo = cot.loc_codigo"
               "   and cod.tdo_codigo = cot.tdo_codigo and cod.cot_codigo = cot.cot_codigo"
               "   and art.cia_codigo = cod.cia_codigo and art.tpi_codigo = cod.tpi_codigo"
               "   and art.art_codigo = cod.art_codigo"
               "   and lin.cia_codigo = art.cia_codigo and lin.lin_codigo = art.lin_codigo"
               "   and sbl.cia_codigo = art.cia_codigo and sbl.lin_codigo = art.lin_codigo"
               "   and sbl.sbl_codigo = art.sbl_codigo%1"
               " order by cod.dco_item")
        .arg(onlyServices ? QStringLiteral(" and sbl.sbl_ind_material_servicio = 'S'") : QString());
}

// The article's average cost in the warehouse, or in the first warehouse
// holding it when none is named; 0 without stock rows.
double averageCost(const QSqlDatabase &db, const QString &cia, const QString &tpi, const QString &article,
                   const QString &warehouse)
{
    // With a warehouse named, only that warehouse's row can match. Without one, rows are ordered
    // by warehouse code and the first is taken. For example, stock rows in "02" and "01" give the
    // cost from "01".
    QString sql = QStringLiteral("select ara_costo_promedio from articulos_almacen"
                                 " where cia_codigo = ? and tpi_codigo = ? and art_codigo = ?");
    QVariantList values{cia, tpi, article};
    if (!warehouse.trimmed().isEmpty()) {
        sql += QStringLiteral(" and alm_codigo = ?");
        values << warehouse;
    }
    QSqlQuery q = execBound(db, sql + QStringLiteral(" order by alm_codigo"), values);
    return q.next() ? q.value(0).toDouble() : 0.0;
}

// The e-mail of the client when it is active (the client checks take only
// those); null otherwise.
QVariant activeClientEmail(const QSqlDatabase &db, const QString &cia, const QString &client)
{
    QSqlQuery q = execBound(db,
                            QStringLiteral("select clt_email from clientes"
                                           " where cia_codigo = ? and clt_codigo = ? and clt_estado = 'A'"),
                            {cia, client});
    // An inactive or unknown client gives a null QVariant, whose text is blank.
    return q.next() ? q.value(0) : QVariant();
}

// Key is company, location, document type and number; the row names the project that already holds
// the import.
const QString ImportedSql = QStringLiteral("select codigo_proyecto from proyecto_cotizacion"
                                           " where codigo_compania = ? and codigo_localidad = ?"
                                           " and codigo_tipo_documento = ? and numero_documento = ?");

// Marks the quotation as imported into the project before any of its lines
// is written: a second import, also one on another workstation at the same
// time, is refused by the key and writes nothing.
void recordImport(const QSqlDatabase &db, const ProjectScope &scope, int project, const QString &documentType,
                  qint64 number)
{
    const QVariantList key{scope.cia, scope.loc, documentType, number};
    try {
        // The insert has its own Transaction step and commits only once the row is in, so a
        // duplicate key reaches the handler below.
        Transaction step(db);
        insertRow(db, QStringLiteral("proyecto_cotizacion"),
                  {{QStringLiteral("codigo_compania"), scope.cia},
                   {QStringLiteral("codigo_localidad"), scope.loc},
                   {QStringLiteral("codigo_tipo_documento"), documentType},
                   {QStringLiteral("numero_documento"), number},
                   {QStringLiteral("codigo_proyecto"), project}});
        step.commit();
    } catch (const DatabaseError &error) {
        // Only a duplicate key is turned into a message; any other database error goes on
        // unchanged.
        if (error.kind() != DatabaseError::Kind::DuplicateKey)
            throw;
        // The holder's project number is read for the message; if no row can be read, the original
        // duplicate-key error is rethrown.
        if (QSqlQuery imported = execBound(db, ImportedSql, key); imported.next())
            throw UserError(QuotationImportText::YaIncluida + imported.value(0).toString());
        throw;
    }
}

} // namespace

// For example, (" ", 5) and ("COT", 0) both give false.
bool namesQuotation(const QString &documentType, qint64 number)
{
    return !documentType.trimmed().isEmpty() && number > 0;
}

bool quotationImportedInto(const QSqlDatabase &db, const ProjectScope &scope, int project,
                           const QString &documentType, qint64 number)
{
    QSqlQuery imported = execBound(db, ImportedSql, {scope.cia, scope.loc, documentType, number});
    // True only when a record exists and names this same project; a record naming another project
    // gives false.
    return imported.next() && imported.value(0).toInt() == project;
}

void checkQuotationImport(const QSqlDatabase &db, const ProjectScope &scope, int project,
                          const QString &documentType, qint64 number)
{
    using namespace QuotationImportText;
    // The same four values key the record of imports, the project lookup and the quotation lines.
    const QVariantList key{scope.cia, scope.loc, documentType, number};
    if (QSqlQuery imported = execBound(db, ImportedSql, key); imported.next())
        throw UserError(YaIncluida + imported.value(0).toString());
    {
        // Excludes `project` itself. An unsaved project is 0, so every saved project naming the
        // quotation counts. When several match, the lowest code is reported.
        QSqlQuery other = execBound(db,
                                    QStringLiteral("select codigo_proyecto from projecto"
                                                   " where codigo_compania = ? and codigo_localidad = ?"
                                                   "   and codigo_tipo_documento = ? and numero_documento = ?"
                                                   "   and codigo_proyecto <> ? order by codigo_proyecto"),
                                    key + QVariantList{project});
        if (other.next())
            throw UserError(YaIncluida + other.value(0).toString());
    }

    QSqlQuery lines = execBound(db, quotationLinesSql(false), key);
    // No row means either no quotation or no line whose article, line and sub-line rows all exist.
    if (!lines.next())
        throw UserError(NoEncontrada);
    // State and closed flag repeat on every row, so the first row decides. Only "R" is refused
    // here, and any closed flag other than exactly "S" (null included) is refused below.
    if (lines.value(1).toString() == u"R")
        throw UserError(Rechazada);
    if (lines.value(2).toString() != u"S")
        throw UserError(NoCerrada);
}

QuotationImport importQuotation(const QSqlDatabase &db, const ProjectScope &scope, int project,
                                const QString &documentType, qint64 number, int phase, ImportHeader header)
{
    using namespace QuotationImportText;
    QuotationImport done;
    // Without a type and a positive number, nothing is checked or written and the counts stay 0.
    if (!namesQuotation(documentType, number))
        return done;

    // The check, header, record and every row run under tx, which is committed only after the last
    // row is inserted.
    Transaction tx(db);
    checkQuotationImport(db, scope, project, documentType, number);
    const QVariantList key{scope.cia, scope.loc, documentType, number};
    // The check's query is gone, so the lines are read again. next() puts them on the first row,
    // which the check proved exists.
    QSqlQuery lines = execBound(db, quotationLinesSql(false), key);
    lines.next();
    const QString comment = lines.value(3).toString();
    // The project's header is read, then written through the row writer
    // comparing what was read, as the project editor writes it.
    const RowWriter projectRow(db, QStringLiteral("projecto"),
                               {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                                QStringLiteral("codigo_proyecto")},
                               {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                                QStringLiteral("codigo_proyecto"), QStringLiteral("codigo_cliente"),
                                QStringLiteral("comentario_ventas"), QStringLiteral("codigo_moneda"),
                                QStringLiteral("codigo_tipo_documento"), QStringLiteral("numero_documento"),
                                QStringLiteral("email")});
    // Slots 3 to 8 start empty and are filled by reread: client at 3 and e-mail at 8.
    QList<QVariant> read{scope.cia, scope.loc, project, {}, {}, {}, {}, {}, {}};
    const bool found = projectRow.reread(read);
    if (found && header != ImportHeader::Kept) {
        // A client the quotation brings is checked as if typed: a project
        // without e-mail takes the client's.
        const QString client = lines.value(0).toString();
        QVariant email = read.at(8);
        // For example, a project of client "C1" with a blank e-mail importing a quotation of "C2"
        // takes "C2"'s e-mail, or null when "C2" is not active.
        if (header == ImportHeader::WithEmail && read.at(3).toString().trimmed() != client.trimmed()
            && email.toString().trimmed().isEmpty())
            email = activeClientEmail(db, scope.cia, client);
        // The e-mail column is marked for writing only when there is a non-blank e-mail that
        // differs from the one read. Key columns are never marked; client, comment, currency, type
        // and number are always marked.
        const bool takesEmail = !email.toString().trimmed().isEmpty() && email != read.at(8);
        const QList<QVariant> written{scope.cia,
                                      scope.loc,
                                      project,
                                      client,
                                      comment.trimmed().isEmpty() ? SinComentario : comment,
                                      lines.value(4),
                                      documentType,
                                      number,
                                      email};
        projectRow.update(written, {false, false, false, true, true, true, true, true, takesEmail}, read);
    }
    // A missing project is refused after the header step (which it skipped) and before the import
    // is recorded or any row is written.
    if (!found)
        throw UserError(QStringLiteral("El projecto %1 no existe.").arg(project));
    // Recorded before the rows, so a duplicate throws before any article is inserted.
    recordImport(db, scope, project, documentType, number);

    // Items follow the highest one stored, read inside the transaction.
    int item = nextKeyNumber(db, NextKey{QStringLiteral("proyecto_articulo"),
                                         {QStringLiteral("codigo_compania"), QStringLiteral("codigo_localidad"),
                                          QStringLiteral("codigo_proyecto")},
                                         {scope.cia, scope.loc, project},
                                         QStringLiteral("item")})
               - 1;
    // do-while, because lines already sits on its first row.
    do {
        const QString tpi = lines.value(5).toString();
        const double quantity = lines.value(8).toDouble();
        // The unit cost is rounded before multiplying, and the line total is rounded again. For
        // example, average 3.14159 at scale 2 gives 3.14, and quantity 3 gives 9.42.
        const double unitCost = atScale(averageCost(db, scope.cia, tpi, lines.value(6).toString(),
                                                    lines.value(7).toString()),
                                        MoneyScale);
        const double total = atScale(quantity * unitCost, MoneyScale);
        QVariantMap row = projectArticleDefaults(scope, project);
        row.insert(QStringLiteral("item"), ++item);
        row.insert(QStringLiteral("codigo_tipo_inventario"), tpi);
        row.insert(QStringLiteral("codigo_articulo"), lines.value(6));
        row.insert(QStringLiteral("cantidad_dimension"), lines.value(9));
        row.insert(QStringLiteral("largo"), lines.value(10));
        row.insert(QStringLiteral("ancho"), lines.value(11));
        // The quotation carries no height; every article row takes 1.
        row.insert(QStringLiteral("alto"), 1);
        row.insert(QStringLiteral("cantidad_estimada"), quantity);
        row.insert(QStringLiteral("costo_unitario"), unitCost);
        row.insert(QStringLiteral("costo_total_estimado"), total);
        row.insert(QStringLiteral("precio_venta"), lines.value(12));
        insertRow(db, QStringLiteral("proyecto_articulo"), row);
        ++done.articles;
        // The running cost is rounded after each addition, so it matches the sum of the rounded
        // totals written.
        done.estimatedCost = atScale(done.estimatedCost + total, MoneyScale);
    } while (lines.next());

    // A phase of 0 (or below) writes no service rows; services are numbered within the project and
    // phase.
    if (phase > 0) {
        QSqlQuery services = execBound(db, quotationLinesSql(true), key);
        int serviceItem = nextKeyNumber(db, NextKey{QStringLiteral("projecto_fase_servicio"),
                                                    {QStringLiteral("codigo_compania"),
                                                     QStringLiteral("codigo_localidad"),
                                                     QStringLiteral("codigo_projecto"), QStringLiteral("codigo_fase")},
                                                    {scope.cia, scope.loc, project, phase},
                                                    QStringLiteral("item")})
                          - 1;
        // A fresh query starts before its first row, so a plain while fits; no service line writes
        // nothing.
        while (services.next()) {
            const double percent = services.value(13).toDouble();
            const double quantity = services.value(8).toDouble();
            // A standard percent of 0 or less takes the standard cost. Otherwise the cost is that
            // share of the quoted price: 20% of 150.00 gives 30.00, and quantity 2 gives a total
            // of 60.00.
            const double unitCost = atScale(percent <= 0 ? services.value(14).toDouble()
                                                         : percent / 100.0 * services.value(12).toDouble(),
                                            MoneyScale);
            const double total = atScale(quantity * unitCost, MoneyScale);
            QVariantMap row = phaseDetailDefaults(PhaseDetail::Servicio, scope, project, phase);
            row.insert(QStringLiteral("item"), ++serviceItem);
            row.insert(QStringLiteral("codigo_tipo_inventario"), services.value(5));
            row.insert(QStringLiteral("codigo_articulo"), services.value(6));
            row.insert(QStringLiteral("cantidad_estimada"), quantity);
            row.insert(QStringLiteral("costo_unitario_estimado"), unitCost);
            row.insert(QStringLiteral("costo_total_estimado"), total);
            insertRow(db, QStringLiteral("projecto_fase_servicio"), row);
            ++done.services;
            done.estimatedCost = atScale(done.estimatedCost + total, MoneyScale);
        }
    }
    tx.commit();
    return done;
}
