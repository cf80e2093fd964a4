/*
 * Saves, loads and checks the lock state of a quotation stored as three tables: one header row in
 * cotizaciones, numbered items in cotizaciones_detalle and attached files in documento_cotizacion,
 * all under the same four-column key. saveQuotation runs inside one Transaction: it numbers a new
 * quotation, decides through checkStoredRow whether to update or insert, writes the header through
 * a RowWriter that compares against the row as it was read, and then replaces the items and files
 * wholesale. loadQuotation rereads the header through the same RowWriter layout, so HeaderFields,
 * headerRow and the field-by-field reading in loadQuotation must keep one column order.
 */
#include "quotations/quotation_document.h"

#include "data/numbering.h"
#include "platform/db/amounts.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

// Bound with keyValues, whose order (company, location, type, number) must match these
// placeholders.
const QString KeyCondition =
    QStringLiteral(" where cia_codigo = ? and loc_codigo = ? and tdo_codigo = ? and cot_codigo = ?");

QVariantList keyValues(const QuotationKey &key)
{
    return {key.cia, key.loc, key.tdo, key.cot};
}

QVariantMap keyColumns(const QuotationKey &key)
{
    return {{QStringLiteral("cia_codigo"), key.cia},
            {QStringLiteral("loc_codigo"), key.loc},
            {QStringLiteral("tdo_codigo"), key.tdo},
            {QStringLiteral("cot_codigo"), key.cot}};
}

QVariant text(const QString &value)
{
    return value.isNull() ? QVariant(QString()) : QVariant(value);
}

// Amounts, quantities and dimensions of a quotation are NUMERIC(18,4);
// the rate NUMERIC(18,6).
double q4(double value)
{
    return atScale(value, QuantityScale);
}

// Whether a quotation is stored under the key; refuses one that may not be
// written over.
bool checkStoredRow(const QSqlDatabase &db, const QuotationKey &key, const QuotationKey &own)
{
    // Only the state column is read. An absent row means the save inserts.
    QSqlQuery q = execBound(db, QStringLiteral("select cot_estado from cotizaciones") + KeyCondition,
                            keyValues(key));
    if (!q.next())
        return false;
    const QString estado = q.value(0).toString().trimmed();
    if (estado == u"A")
        throw UserError(QStringLiteral("Esta cotización está actualizada."));
    if (estado == u"R")
        throw UserError(QStringLiteral("Esta cotización está Rechazada."));
    // A stored row under a key other than the one the window read is refused. For example, if the
    // window loaded type "CO" number 15 and the clerk types 16 while 16 exists, the save is
    // refused. Typing 15 overwrites it. A new quotation has read.key.cot 0, so any stored row it
    // lands on is refused as well.
    if (key.tdo != own.tdo || key.cot != own.cot)
        throw UserError(QStringLiteral("La cotización número %1 ya existe; escriba otro número o deje el "
                                       "número vacío.")
                            .arg(key.cot));
    return true;
}

// The positions matter: the first four are the key columns given to RowWriter, headerRow lists its
// values in this same order, and loadQuotation reads from index 4 on in this order. Adding a field
// means changing all three.
const QStringList HeaderFields = {
    QStringLiteral("cia_codigo"),        QStringLiteral("loc_codigo"),          QStringLiteral("tdo_codigo"),
    QStringLiteral("cot_codigo"),        QStringLiteral("cot_fecha"),           QStringLiteral("clt_codigo"),
    QStringLiteral("clt_nombres"),       QStringLiteral("clt_direccion"),       QStringLiteral("clt_telefono"),
    QStringLiteral("clt_contacto"),      QStringLiteral("ven_codigo"),          QStringLiteral("ven_codigo_asesor"),
    QStringLiteral("cpa_codigo"),        QStringLiteral("alm_codigo"),          QStringLiteral("coc_codigo"),
    QStringLiteral("cot_concepto"),      QStringLiteral("cot_bruto"),           QStringLiteral("cot_porciento_descuento"),
    QStringLiteral("cot_monto_descuento"), QStringLiteral("cot_subtotal"),      QStringLiteral("cot_impuesto"),
    QStringLiteral("cot_neto"),          QStringLiteral("cot_costo_total"),     QStringLiteral("mon_codigo"),
    QStringLiteral("mon_tasa"),          QStringLiteral("cot_tipo_precio"),     QStringLiteral("cot_ind_cerrada"),
    QStringLiteral("cot_estado")};

// The header row, laid out as HeaderFields. Closed or not, billing's state or
// not, a quotation read must still be in the state it was read in.
RowWriter headerWriter(const QSqlDatabase &db)
{
    // The key columns are the first four fields. Every field is listed as written.
    RowWriter writer(db, QStringLiteral("cotizaciones"), HeaderFields.mid(0, 4), HeaderFields);
    writer.setReadChecks({QStringLiteral("cot_ind_cerrada"), QStringLiteral("cot_estado")});
    return writer;
}

QList<QVariant> keyRow(const QuotationKey &key)
{
    // The key fills the first four slots and the rest are left empty at the width of HeaderFields,
    // so reread has a full row to fill.
    QList<QVariant> row = keyValues(key);
    row.resize(HeaderFields.size());
    return row;
}

// What a save writes: always closed and pending.
QList<QVariant> headerRow(const QuotationKey &key, const QuotationHeader &h)
{
    const QuotationTotals &t = h.totales;
    // The totals come from h.totales, except the discount percent and the total cost, which come
    // from the header itself. The rate is kept at six decimals and the other amounts at four.
    return keyValues(key)
           + QVariantList{h.fecha,
                          text(h.cltCodigo),
                          text(h.cltNombres),
                          text(h.cltDireccion),
                          text(h.cltTelefono),
                          text(h.cltContacto),
                          text(h.venCodigo),
                          text(h.venCodigoAsesor),
                          text(h.cpaCodigo),
                          text(h.almCodigo),
                          text(h.cocCodigo),
                          text(h.concepto),
                          q4(t.bruto),
                          q4(h.porcientoDescuento),
                          q4(t.descuento),
                          q4(t.subtotal),
                          q4(t.impuesto),
                          q4(t.neto),
                          q4(h.costoTotal),
                          text(h.monCodigo),
                          atScale(h.monTasa, 6),
                          QString(h.tipoPrecio),
                          QStringLiteral("S"),
                          QStringLiteral("P")};
}

// Writes the header over the stored one found as it was read, or inserts a
// new one; answers it as stored now.
QList<QVariant> writeHeader(const QSqlDatabase &db, const QuotationKey &key, const QuotationHeader &h,
                            const QuotationRead &read, bool stored)
{
    QList<QVariant> row = headerRow(key, h);
    // The row as read is handed over only when a stored row exists, so an insert has nothing to
    // compare against. The returned row becomes the next save's read.header.
    headerWriter(db).write(row, QList<bool>(row.size(), true), stored ? std::make_optional(read.header) : std::nullopt);
    return row;
}

void writeLines(const QSqlDatabase &db, const QuotationKey &key, const QuotationHeader &h,
                const QVector<QuotationLine> &lines, const QString &tpiCodigo)
{
    // Items are deleted and inserted again rather than updated. Stored items beyond the new count
    // therefore disappear.
    execBound(db, QStringLiteral("delete from cotizaciones_detalle") + KeyCondition, keyValues(key));
    int item = 0;
    for (const QuotationLine &l : lines) {
        // Lines without an article are skipped without using an item number. For example, lines
        // [A, empty, B] are stored as items 1 and 2.
        if (l.articulo.trimmed().isEmpty())
            continue;
        ++item;
        QVariantMap line = keyColumns(key);
        // Each item repeats the header's date, warehouse and discount percent. Subtotal and net
        // come from the line's own methods and are stored at two decimals.
        line.insert({{QStringLiteral("dco_item"), item},
                     {QStringLiteral("dco_fecha"), h.fecha},
                     {QStringLiteral("alm_codigo"), text(h.almCodigo)},
                     {QStringLiteral("tpi_codigo"), text(tpiCodigo)},
                     {QStringLiteral("art_codigo"), l.articulo},
                     {QStringLiteral("art_descripcion"), text(l.descripcion)},
                     {QStringLiteral("lin_codigo"), text(l.linea)},
                     {QStringLiteral("sbl_codigo"), text(l.sublinea)},
                     {QStringLiteral("unm_codigo"), text(l.unidad)},
                     {QStringLiteral("dco_cantidad_articulo"), q4(l.unidades)},
                     // The grid's "Ancho" is kept in dco_largo, its "Largo" in dco_ancho.
                     {QStringLiteral("dco_largo"), q4(l.ancho)},
                     {QStringLiteral("dco_ancho"), q4(l.largo)},
                     {QStringLiteral("dco_cantidad_pies"), q4(l.pies)},
                     {QStringLiteral("dco_cantidad"), q4(l.cantidad)},
                     {QStringLiteral("dco_precio_itbis"), q4(l.precio)},
                     {QStringLiteral("dco_precio"), q4(l.precioSinImpuesto)},
                     {QStringLiteral("dco_bruto"), q4(l.total)},
                     {QStringLiteral("dco_porciento_descuento"), q4(h.porcientoDescuento)},
                     {QStringLiteral("dco_monto_descuento"), q4(l.descuento)},
                     {QStringLiteral("dco_subtotal"), atScale(l.subtotal(), 2)},
                     {QStringLiteral("dco_impuesto"), q4(l.impuesto)},
                     {QStringLiteral("dco_neto"), atScale(l.neto(), 2)},
                     {QStringLiteral("dco_costo_unitario"), q4(l.costoUnitario)},
                     {QStringLiteral("dco_costo_total"), q4(l.costoTotal)},
                     {QStringLiteral("dco_comentario"), text(l.comentario)},
                     {QStringLiteral("dco_estado"), QStringLiteral("P")}});
        insertRow(db, QStringLiteral("cotizaciones_detalle"), line);
    }
}

void writeAttachments(const QSqlDatabase &db, const QuotationKey &key,
                      const QVector<QuotationAttachment> &attachments)
{
    // As with the items, the stored files are replaced wholesale.
    execBound(db, QStringLiteral("delete from documento_cotizacion") + KeyCondition, keyValues(key));
    int id = 0;
    for (const QuotationAttachment &a : attachments) {
        // A file without a name is skipped, and ids count only the files written. For example,
        // files [x, unnamed, y] get ids 1 and 2.
        if (a.nombre.trimmed().isEmpty())
            continue;
        QVariantMap attachment = keyColumns(key);
        attachment.insert({{QStringLiteral("id"), ++id},
                           {QStringLiteral("documento"), a.contenido},
                           {QStringLiteral("nombre_documento"), a.nombre}});
        insertRow(db, QStringLiteral("documento_cotizacion"), attachment);
    }
}

} // namespace

QStringList quotationLocks(const QuotationHeader &header)
{
    QStringList locks;
    // Values are trimmed before comparing, so a padded stored value such as "S " still counts. An
    // empty list means nothing locks the quotation.
    if (header.indCerrada.trimmed() == u"S")
        locks << QStringLiteral("Esta cotización está Cerrada.");
    if (header.estado.trimmed() == u"A")
        locks << QStringLiteral("Esta cotización está actualizada.");
    if (header.estado.trimmed() == u"R")
        locks << QStringLiteral("Esta cotización está Rechazada.");
    return locks;
}

QuotationRead saveQuotation(const QSqlDatabase &db, const QuotationDocument &document, const QString &tpiCodigo,
                            const QuotationRead &read)
{
    // Every check and write below happens before commit. A refusal thrown by checkStoredRow or by
    // the header write therefore leaves nothing committed.
    Transaction transaction(db);
    QuotationRead saved{document.key, {}};
    QuotationKey &key = saved.key;
    // Only a zero number takes the next number of the type, inside the same transaction as the
    // writes. A typed number is kept as it is.
    if (key.cot == 0)
        key.cot = TomaSecuencia(db, key.cia, key.loc, key.tdo);
    // checkStoredRow is compared against read.key, not against the key being saved, to tell a
    // quotation reloaded by this window from a number typed over another one.
    const bool stored = checkStoredRow(db, key, read.key);
    saved.header = writeHeader(db, key, document.header, read, stored);
    // The lines receive the key as numbered here, so a new quotation's items carry the number just
    // taken.
    writeLines(db, key, document.header, document.lines, tpiCodigo);
    writeAttachments(db, key, document.attachments);
    transaction.commit();
    return saved;
}

void storeQuotationAttachments(const QSqlDatabase &db, const QuotationKey &key,
                               const QVector<QuotationAttachment> &attachments)
{
    // Only the files are replaced; the header and the items are left as stored.
    Transaction transaction(db);
    writeAttachments(db, key, attachments);
    transaction.commit();
}

std::optional<QuotationDocument> loadQuotation(const QSqlDatabase &db, const QuotationKey &key,
                                               QuotationRead *read)
{
    QList<QVariant> stored = keyRow(key);
    // A false result from reread means no header row under the key; nothing else is queried then.
    if (!headerWriter(db).reread(stored))
        return std::nullopt;
    // read is filled before the row is taken apart, with the raw row that a later save compares
    // against.
    if (read)
        *read = {key, stored};
    QuotationDocument d;
    d.key = key;
    QuotationHeader &x = d.header;
    const auto h = [&stored](int field) { return stored.value(field); };
    // Index 4 is the first field after the four key columns.
    int c = 4;
    x.fecha = h(c++).toDate();
    x.cltCodigo = h(c++).toString();
    x.cltNombres = h(c++).toString();
    x.cltDireccion = h(c++).toString();
    x.cltTelefono = h(c++).toString();
    x.cltContacto = h(c++).toString();
    x.venCodigo = h(c++).toString();
    x.venCodigoAsesor = h(c++).toString();
    x.cpaCodigo = h(c++).toString();
    x.almCodigo = h(c++).toString();
    x.cocCodigo = h(c++).toString();
    x.concepto = h(c++).toString();
    x.totales.bruto = h(c++).toDouble();
    x.porcientoDescuento = h(c++).toDouble();
    x.totales.descuento = h(c++).toDouble();
    x.totales.subtotal = h(c++).toDouble();
    x.totales.impuesto = h(c++).toDouble();
    x.totales.neto = h(c++).toDouble();
    x.costoTotal = h(c++).toDouble();
    x.monCodigo = h(c++).toString();
    x.monTasa = h(c++).toDouble();
    const QString tipo = h(c++).toString();
    // An empty stored price type is read as '1'.
    x.tipoPrecio = tipo.isEmpty() ? QChar(u'1') : tipo.at(0);
    x.indCerrada = h(c++).toString();
    x.estado = h(c++).toString();

    // The join uses the inventory type stored on the item, not the session's. An item whose
    // article no longer exists still loads, with null article columns.
    QSqlQuery l = execBound(
        db,
        QStringLiteral("select d.art_codigo, d.art_descripcion, d.unm_codigo, d.dco_cantidad_articulo, d.dco_largo,"
                       " d.dco_ancho, d.dco_cantidad, d.dco_precio_itbis, d.dco_bruto, d.dco_impuesto,"
                       " a.art_ind_impuesto, d.dco_precio, d.dco_monto_descuento, d.lin_codigo, d.sbl_codigo,"
                       " d.dco_costo_unitario, d.dco_costo_total, d.dco_cantidad_pies, d.dco_comentario,"
                       " a.art_factor_dimension, a.art_largo, a.art_ancho"
                       " from cotizaciones_detalle d"
                       " left join articulos a on a.cia_codigo = d.cia_codigo and a.tpi_codigo = d.tpi_codigo"
                       " and a.art_codigo = d.art_codigo"
                       " where d.cia_codigo = ? and d.loc_codigo = ? and d.tdo_codigo = ? and d.cot_codigo = ?"
                       " order by d.dco_item"),
        keyValues(key));
    while (l.next()) {
        QuotationLine line;
        int i = 0;
        line.articulo = l.value(i++).toString();
        line.descripcion = l.value(i++).toString();
        line.unidad = l.value(i++).toString();
        line.unidades = l.value(i++).toDouble();
        // dco_largo goes into ancho and dco_ancho into largo, the reverse of writeLines. A save
        // followed by a load keeps each value in its own grid column.
        line.ancho = l.value(i++).toDouble();
        line.largo = l.value(i++).toDouble();
        line.cantidad = l.value(i++).toDouble();
        line.precio = l.value(i++).toDouble();
        line.total = l.value(i++).toDouble();
        line.impuesto = l.value(i++).toDouble();
        // A null tax flag from an unmatched article is not "N", so such a line counts as taxed.
        line.gravado = l.value(i++).toString().trimmed() != u"N";
        line.precioSinImpuesto = l.value(i++).toDouble();
        line.descuento = l.value(i++).toDouble();
        line.linea = l.value(i++).toString();
        line.sublinea = l.value(i++).toString();
        line.costoUnitario = l.value(i++).toDouble();
        line.costoTotal = l.value(i++).toDouble();
        line.pies = l.value(i++).toDouble();
        line.comentario = l.value(i++).toString();
        // The article's dimensions, as choosing the article gave them: a line
        // changed after loading is priced the way it was.
        line.factorDimension = l.value(i++).toDouble();
        line.largoArticulo = l.value(i++).toDouble();
        line.anchoArticulo = l.value(i++).toDouble();
        d.lines.append(line);
    }

    QSqlQuery a = execBound(db,
                            QStringLiteral("select nombre_documento, documento from documento_cotizacion")
                                + KeyCondition + QStringLiteral(" order by id"),
                            keyValues(key));
    // Files arrive ordered by id, that is, in the order they were last saved.
    while (a.next())
        d.attachments.append({a.value(0).toString(), a.value(1).toByteArray()});
    return d;
}
