/*
 * Saves, reads and prints material requisitions: a requisicion_mercancia header with
 * requisicion_mercancia_detalle lines. It also fetches what a service request contributes to a
 * requisition. loadRequisition records the stored header row and line texts in a RequisitionRead.
 * saveRequisition compares against that record inside its transaction and refuses when the stored
 * rows have moved on since the read. It then returns a fresh RequisitionRead for the next save.
 * The header goes through the RowWriter built by headerWriter, lines are updated or inserted by
 * item, and surplus items are deleted. requisitionLayout describes the printed sheet, and
 * requisitionDocument lays it out over the rows from requisitionPrintRows.
 */
#include "requisition_document.h"

#include "data/hours_text.h"
#include "data/numbering.h"
#include "platform/db/amounts.h"
#include "platform/db/errors.h"
#include "platform/db/rowwriter.h"
#include "platform/db/sqlrun.h"
#include "platform/db/transaction.h"
#include "platform/report/engine.h"

#include <QSqlQuery>
#include <QRegularExpression>
#include <QSqlRecord>

using namespace report;

namespace {

// The header and detail tables share these four key columns, which keyValues binds in this order.
const QString HeaderKey =
    QStringLiteral(" where cia_codigo = ? and loc_codigo = ? and tdo_codigo = ? and rem_codigo = ?");

QVariantList keyValues(const RequisitionKey &k)
{
    return {k.cia, k.loc, k.tdo, k.rem};
}

// The project is written as a 64-bit integer. Text that does not parse after trimming raises a
// UserError. Both saveRequisition, before its transaction, and headerRow call this check.
qlonglong projectNumber(const QString &typed)
{
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    if (!ok)
        throw UserError(QStringLiteral("\"%1\" no es un número de projecto válido.").arg(typed.trimmed()));
    return n;
}

// Each name's position is the position of its value in headerRow. The first four are the key, and
// ServiceType and ServiceNumber index into this list to build writeHeader's mask.
const QStringList HeaderFields = {
    QStringLiteral("cia_codigo"),      QStringLiteral("loc_codigo"),         QStringLiteral("tdo_codigo"),
    QStringLiteral("rem_codigo"),      QStringLiteral("tdo_codigo_servicio"), QStringLiteral("numero_solicitud_servicio"),
    QStringLiteral("rem_fecha"),       QStringLiteral("rem_concepto"),       QStringLiteral("alm_codigo"),
    QStringLiteral("codigo_proyecto"), QStringLiteral("codigo_cliente"),     QStringLiteral("rem_costo_bruto"),
    QStringLiteral("rem_itbis"),       QStringLiteral("rem_costo_neto"),     QStringLiteral("rem_estado"),
    QStringLiteral("rem_ind_autorizada")};
constexpr int ServiceType = 4;
constexpr int ServiceNumber = 5;

// The header row, laid out as HeaderFields; a requisition read pending must
// still be pending.
RowWriter headerWriter(const QSqlDatabase &db)
{
    RowWriter writer(db, QStringLiteral("requisicion_mercancia"), HeaderFields.mid(0, 4), HeaderFields);
    writer.setReadChecks({QStringLiteral("rem_estado")});
    return writer;
}

QList<QVariant> headerRow(const Requisition &r, const RequisitionKey &key)
{
    // A null service type is written as an empty string, and a service number of zero or less as
    // NULL. The three cost totals start at zero, the state at "P" and the authorized flag at "S".
    return keyValues(key)
           + QVariantList{r.tipoServicio.isNull() ? QStringLiteral("") : r.tipoServicio,
                          r.numeroServicio > 0 ? QVariant(r.numeroServicio) : QVariant(),
                          r.fecha,
                          r.concepto,
                          r.almacen,
                          projectNumber(r.proyecto),
                          r.cliente,
                          0,
                          0,
                          0,
                          QStringLiteral("P"),
                          QStringLiteral("S")};
}

// A line as a save compares it: item, article, description, reference and
// quantity at the column's scale, as one text.
QString lineText(const QVariant &item, const QString &articulo, const QString &descripcion, const QString &referencia,
                 double cantidad)
{
    // Fields are joined with '|' and the quantity is formatted at QuantityScale decimals, so 2 and
    // 2.0 give the same text and compare equal.
    return QStringList{item.toString(), articulo, descripcion, referencia,
                       QString::number(cantidad, 'f', QuantityScale)}
        .join(u'|');
}

// The stored lines in item order, as compared.
QStringList storedLines(const QSqlDatabase &db, const RequisitionKey &key)
{
    // Ordered by rmd_item so the list lines up entry by entry with read.lines and `writing`, which
    // are compared as whole lists.
    QSqlQuery q = execBound(db,
                            QStringLiteral("select rmd_item, art_codigo, art_descripcion, art_referencia, rmd_cantidad"
                                           " from requisicion_mercancia_detalle")
                                + HeaderKey + QStringLiteral(" order by rmd_item"),
                            keyValues(key));
    QStringList lines;
    while (q.next())
        lines << lineText(q.value(0), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                          q.value(4).toDouble());
    return lines;
}

// The header inserted, or written over the stored one found as it was read
// while it is still pending, its lines too (or already `writing`, the lines
// about to be written: nothing is lost then); a number just taken from the
// counter is always a new requisition. Answers the header as stored now.
QList<QVariant> writeHeader(const QSqlDatabase &db, const Requisition &r, const RequisitionKey &key,
                            bool fromCounter, const RequisitionRead &read, const QStringList &writing)
{
    QList<QVariant> row = headerRow(r, key);
    // The mask starts all true, so a new row writes every field; only an existing row clears the
    // service entries below.
    QList<bool> set(row.size(), true);
    QSqlQuery stored = execBound(db, QStringLiteral("select rem_estado from requisicion_mercancia") + HeaderKey,
                                 keyValues(key));
    const bool found = stored.next();
    if (found) {
        // A counter number that already exists means the sequence is out of step with the table.
        // The save refuses rather than write over that requisition.
        if (fromCounter)
            throw UserError(QStringLiteral("La requisición número %1 ya existe: la secuencia del tipo de documento %2"
                                           " debe corregirse antes de grabar una requisición sin número.")
                                .arg(key.rem)
                                .arg(key.tdo));
        // requisitionLock returns empty text only for state "P", so any other state stops the save
        // here.
        if (const QString lock = requisitionLock(stored.value(0).toString()); !lock.isEmpty())
            throw UserError(lock);
        // A blank service type or number keeps the stored one.
        set[ServiceType] = !r.tipoServicio.trimmed().isEmpty();
        set[ServiceNumber] = r.numeroServicio > 0;
        // A number typed over another requisition's: the one shown was never
        // read under it, so it cannot be written over that one.
        if (read.key.tdo != key.tdo || read.key.rem != key.rem)
            throw UserError(QStringLiteral("La requisición %1 número %2 no es la que se muestra: no fue leída en esta"
                                           " pantalla. Léala con su número, o deje el número vacío para grabar una"
                                           " nueva.")
                                .arg(key.tdo)
                                .arg(key.rem));
    }
    // For an existing row, the header captured when it was read goes in beside the mask. A new row
    // is given no previous values.
    headerWriter(db).write(row, set, found ? std::make_optional(read.header) : std::nullopt);
    // The header row is ours until the commit: every save writes it first,
    // so lines changed or added elsewhere since the read are seen here.
    if (found) {
        const QStringList lines = storedLines(db, key);
        // Example: the read held lines A and B, and another station added C. The stored list is
        // then A, B, C, which matches neither read.lines nor `writing` (A, B), so RowChanged is
        // thrown before any line is written.
        if (lines != read.lines && lines != writing)
            throw RowChanged();
    }
    return row;
}

void writeLine(const QSqlDatabase &db, const Requisition &r, const RequisitionKey &key, int item,
               const RequisitionLine &line, const QString &tpi)
{
    // Rounded the same way `writing` was built in saveRequisition, so the stored text matches it
    // after the save.
    const double cantidad = atScale(ValorNumerico(line.cantidad), QuantityScale);
    QVariantList update = {r.fecha, r.almacen, tpi, line.articulo, line.descripcion, line.referencia, cantidad};
    update << keyValues(key) << item;
    // Each save resets the line's costs to zero and its state to "P", along with the header's date
    // and warehouse.
    const QSqlQuery edited =
        execBound(db,
                  QStringLiteral("update requisicion_mercancia_detalle set rmd_fecha = ?, alm_codigo = ?,"
                                 " tpi_codigo = ?, art_codigo = ?, art_descripcion = ?, art_referencia = ?,"
                                 " rmd_cantidad = ?, rmd_costo_unitario = 0, rmd_costo_bruto = 0, rmd_itbis = 0,"
                                 " rmd_costo_neto = 0, rmd_estado = 'P'")
                      + HeaderKey + QStringLiteral(" and rmd_item = ?"),
                  update);
    // Exactly one updated row means the item already existed. Otherwise the same values are
    // inserted under that item number.
    if (edited.numRowsAffected() == 1)
        return;
    insertRow(db, QStringLiteral("requisicion_mercancia_detalle"),
              {{QStringLiteral("cia_codigo"), key.cia},
               {QStringLiteral("loc_codigo"), key.loc},
               {QStringLiteral("tdo_codigo"), key.tdo},
               {QStringLiteral("rem_codigo"), key.rem},
               {QStringLiteral("rmd_item"), item},
               {QStringLiteral("rmd_fecha"), r.fecha},
               {QStringLiteral("alm_codigo"), r.almacen},
               {QStringLiteral("tpi_codigo"), tpi},
               {QStringLiteral("art_codigo"), line.articulo},
               {QStringLiteral("art_descripcion"), line.descripcion},
               {QStringLiteral("art_referencia"), line.referencia},
               {QStringLiteral("rmd_cantidad"), cantidad},
               {QStringLiteral("rmd_costo_unitario"), 0},
               {QStringLiteral("rmd_costo_bruto"), 0},
               {QStringLiteral("rmd_itbis"), 0},
               {QStringLiteral("rmd_costo_neto"), 0},
               {QStringLiteral("rmd_estado"), QStringLiteral("P")}});
}

const QString PrintStatement = QStringLiteral(
    "select cia.cia_descripcion, cia.cia_rnc, cia.cia_slogan,"
    "       loc.loc_descripcion, loc.loc_telefono, loc.loc_fax, loc.loc_direccion,"
    "       rem.cia_codigo, rem.loc_codigo, rem.tdo_codigo, rem.rem_codigo, rem.tdo_codigo_servicio,"
    "       rem.numero_solicitud_servicio, rem.rem_fecha, rem.rem_concepto, rem.alm_codigo, rem.rem_costo_bruto,"
    "       rem.rem_itbis, rem.rem_costo_neto, rem.rem_estado, rem.rem_ind_autorizada, rem.codigo_proyecto,"
    "       rem.codigo_cliente,"
    "       tdo.tdo_descripcion, alm.alm_descripcion,"
    "       rmd.rmd_item, rmd.rmd_fecha, rmd.tpi_codigo, rmd.art_codigo, rmd.art_descripcion, rmd.art_referencia,"
    "       rmd.rmd_cantidad, rmd.rmd_costo_unitario, rmd.rmd_costo_bruto, rmd.rmd_itbis, rmd.rmd_costo_neto,"
    "       rmd.rmd_estado"
    "  from requisicion_mercancia rem"
    "  join companias cia on cia.cia_codigo = rem.cia_codigo"
    "  join localidades loc on loc.cia_codigo = rem.cia_codigo and loc.loc_codigo = rem.loc_codigo"
    "  join tipos_documentos tdo on tdo.cia_codigo = rem.cia_codigo and tdo.tdo_codigo = rem.tdo_codigo"
    "  join almacenes alm on alm.cia_codigo = rem.cia_codigo and alm.alm_codigo = rem.alm_codigo"
    "  join requisicion_mercancia_detalle rmd on rmd.cia_codigo = rem.cia_codigo and rmd.loc_codigo = rem.loc_codigo"
    "       and rmd.tdo_codigo = rem.tdo_codigo and rmd.rem_codigo = rem.rem_codigo"
    " where rem.cia_codigo = ? and rem.loc_codigo = ? and rem.tdo_codigo = ? and rem.rem_codigo = ?"
    " order by rmd.cia_codigo, rmd.loc_codigo, rmd.tdo_codigo, rmd.rem_codigo, rmd.rmd_item");

// A quantity as the grid shows it: no decimals it does not need.
QString quantityText(const QVariant &value)
{
    // Trailing zeros are stripped along with a dot left bare, so a quantity formatted as 2.500
    // shows as 2.5 and 3.000 as 3.
    return QString::number(value.toDouble(), 'f', QuantityScale).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

} // namespace

QString requisitionLock(const QString &estado)
{
    // A blank state is not "P", so it gets the generic message; only "A" and "R" have their own
    // texts.
    const QString e = estado.trimmed();
    if (e == u"P")
        return {};
    if (e == u"A")
        return RequisitionText::Actualizada;
    if (e == u"R")
        return RequisitionText::Rechazada;
    return QStringLiteral("Esta transacción no está pendiente.");
}

bool isSavedLine(const RequisitionLine &line)
{
    // A blank description, or a quantity of zero or less, drops the line on save. An article code
    // alone is not enough to keep it.
    return !line.descripcion.trimmed().isEmpty() && ValorNumerico(line.cantidad) > 0;
}

RequisitionRead saveRequisition(const QSqlDatabase &db, const Requisition &r, const QString &tpiCodigo,
                                const RequisitionRead &read)
{
    // Read before anything is written: a quantity that is no number refuses here.
    QList<const RequisitionLine *> kept;
    // `kept` points into r.lines, which outlives every use below.
    for (const RequisitionLine &line : r.lines)
        if (isSavedLine(line))
            kept << &line;
    // Called only for its refusal; the value is taken again in headerRow.
    projectNumber(r.proyecto);

    QStringList writing;
    // Items are numbered 1, 2, ... in kept order, exactly as the loop below stores them, so
    // writeHeader can recognize stored lines that already equal this save.
    for (const RequisitionLine *line : kept)
        writing << lineText(writing.size() + 1, line->articulo, line->descripcion, line->referencia,
                            atScale(ValorNumerico(line->cantidad), QuantityScale));

    // Every write below happens in this one transaction, and the commit comes only after the lines
    // are read back.
    Transaction tx(db);
    RequisitionRead saved{r.key, {}, {}};
    // A reference into `saved`, so a number taken from the counter ends up in the key that is
    // returned.
    RequisitionKey &key = saved.key;
    // A number of zero or less means a new requisition, numbered by the document type's sequence.
    const bool fromCounter = key.rem <= 0;
    if (fromCounter)
        key.rem = TomaSecuencia(db, key.cia, key.loc, key.tdo);
    saved.header = writeHeader(db, r, key, fromCounter, read, writing);
    int item = 0;
    // Items are renumbered from 1 with no gaps, whatever grid rows were dropped as unsaved.
    for (const RequisitionLine *line : kept)
        writeLine(db, r, key, ++item, *line, tpiCodigo);
    QVariantList gone = keyValues(key);
    // Every item above the last one written is deleted, so a shortened list loses its tail. With
    // no kept lines, item is 0 and all of the requisition's lines go.
    gone << item;
    execBound(db, QStringLiteral("delete from requisicion_mercancia_detalle") + HeaderKey
                      + QStringLiteral(" and rmd_item > ?"),
              gone);
    // Read back after the writes, so the next save compares against what is now stored.
    saved.lines = storedLines(db, key);
    tx.commit();
    return saved;
}

TableRows requisitionPrintRows(const QSqlDatabase &db, const RequisitionKey &key)
{
    // One row per detail line, joined with the header, company, location, document type and
    // warehouse. The inner joins mean a requisition without lines, or with an unmatched lookup,
    // gives no rows.
    QSqlQuery q = execBound(db, PrintStatement, keyValues(key));
    return TableRows(q);
}

std::optional<Requisition> loadRequisition(const QSqlDatabase &db, const RequisitionKey &key,
                                           RequisitionRead *read)
{
    // The header row and lines compared by the next save are read first: a
    // save made before the shown rows are read makes the next save refused,
    // never a change written over unseen.
    QList<QVariant> stored = keyValues(key);
    // Sized to every header field, with the key values in front, before it is handed to reread.
    stored.resize(HeaderFields.size());
    headerWriter(db).reread(stored);
    const QStringList storedItems = storedLines(db, key);
    const TableRows rows = requisitionPrintRows(db, key);
    // With no rows the result is nullopt and *read is left untouched.
    if (rows.rowCount() == 0)
        return std::nullopt;
    if (read)
        *read = {key, stored, storedItems};
    const RowSource &source = rows;
    const auto v = [&source](int row, const char *field) { return source.value(row, QString::fromLatin1(field)); };
    Requisition r;
    r.key = key;
    r.fecha = v(0, "rem_fecha").toDate();
    r.almacen = v(0, "alm_codigo").toString();
    // A null project stays a null QString rather than becoming a text.
    r.proyecto = v(0, "codigo_proyecto").isNull() ? QString() : v(0, "codigo_proyecto").toString();
    r.cliente = v(0, "codigo_cliente").toString();
    r.concepto = v(0, "rem_concepto").toString();
    r.tipoServicio = v(0, "tdo_codigo_servicio").toString();
    // A NULL service number reads as 0, which headerRow writes back as NULL on the next save.
    r.numeroServicio = v(0, "numero_solicitud_servicio").toInt();
    r.estado = v(0, "rem_estado").toString();
    for (int i = 0; i < rows.rowCount(); ++i)
        r.lines << RequisitionLine{v(i, "art_codigo").toString(), v(i, "art_descripcion").toString(),
                                   v(i, "art_referencia").toString(), quantityText(v(i, "rmd_cantidad"))};
    return r;
}

ServiceRequestMaterials serviceRequestMaterials(const QSqlDatabase &db, const QString &cia, const QString &loc,
                                                const QString &tipo, int numero)
{
    // Materials and articles are inner joins, so a request without material lines comes back with
    // found false. The technician comes through a left join, so a missing resource only leaves the
    // name empty.
    QSqlQuery q = execBound(
        db,
        QStringLiteral("select ss.codigo_projecto, ss.codigo_cliente, rec.descripcion,"
                       "       sd.codigo_articulo, sd.cantidad, ar.art_descripcion, ar.art_referencia"
                       "  from solicitud_servicio ss"
                       "  join solicitud_servicio_material sd on sd.codigo_compania = ss.codigo_compania"
                       "       and sd.codigo_localidad = ss.codigo_localidad"
                       "       and sd.codigo_tipo_documento = ss.codigo_tipo_documento"
                       "       and sd.numero_solicitud_servicio = ss.numero_solicitud_servicio"
                       "  join articulos ar on ar.cia_codigo = sd.codigo_compania and ar.art_codigo = sd.codigo_articulo"
                       "  left join recurso rec on rec.codigo_compania = ss.codigo_compania"
                       "       and rec.codigo_recurso = ss.codigo_recurso_tecnico"
                       " where ss.codigo_compania = ? and ss.codigo_localidad = ?"
                       "   and ss.codigo_tipo_documento = ? and ss.numero_solicitud_servicio = ?"
                       " order by sd.item"),
        {cia, loc, tipo, numero});
    ServiceRequestMaterials m;
    while (q.next()) {
        // Project, client and technician are taken from the first row only; each row adds one
        // line.
        if (!m.found) {
            m.found = true;
            m.proyecto = q.value(0).isNull() ? QString() : q.value(0).toString();
            m.cliente = q.value(1).toString();
            m.tecnico = q.value(2).toString();
        }
        m.lines << RequisitionLine{q.value(3).toString(), q.value(5).toString(), q.value(6).toString(),
                                   quantityText(q.value(4))};
    }
    return m;
}

std::optional<RequisitionLine> requisitionArticle(const QSqlDatabase &db, const QString &cia, const QString &tpi,
                                                  const QString &articulo)
{
    // The article must match both the company and the item type tpi. The line it returns has an
    // empty quantity.
    QSqlQuery q = execBound(db,
                            QStringLiteral("select art_descripcion, art_referencia from articulos"
                                           " where cia_codigo = ? and tpi_codigo = ? and art_codigo = ?"),
                            {cia, tpi, articulo});
    if (!q.next())
        return std::nullopt;
    return RequisitionLine{articulo, q.value(0).toString(), q.value(1).toString(), QString()};
}

QString requisitionComment(const QString &tipo, int numero, const QString &tecnico)
{
    // Example: type "T1", number 15, technician "X" gives "T1-15  Tecnico: X". A number of zero or
    // less leaves "T1-", and a blank technician adds nothing.
    QString text = tipo + u'-' + (numero > 0 ? QString::number(numero) : QString());
    if (!tecnico.trimmed().isEmpty())
        text += QStringLiteral("  Tecnico: ") + tecnico;
    return text;
}

Report requisitionLayout(const QString &proyecto, const QString &cliente)
{
    Report r;
    r.page = PageSetup::letter(false);
    r.page.documentName = QStringLiteral("Requisición de Materiales");
    const double width = r.page.printableWidth();
    const QFont normal = font(9);
    const QFont bold = font(9, true);

    // The page header keeps a 45-wide block on the right for date, time and page number; the
    // company and location texts stop short of it.
    Band &h = r.pageHeader;
    h.name = QStringLiteral("ppHeaderBand1");
    h.add(dataText(QStringLiteral("txtCompania"), {0, 0, width - 45, 7}, QStringLiteral("cia_descripcion"),
                   font(14, true)));
    h.add(dataText(QStringLiteral("txtLocalidad"), {0, 7, width - 45, 5}, QStringLiteral("loc_descripcion"), bold));
    h.add(dataText(QStringLiteral("txtDocumento"), {0, 13, width, 6}, QStringLiteral("tdo_descripcion"),
                   font(12, true), Qt::AlignCenter));
    const auto caption = [](Band &band, const char *name, const QRectF &rect, const QString &text, const QFont &f) {
        band.add(label(QLatin1String(name), rect, text, f));
    };
    caption(h, "lblFechaImpresion", {width - 45, 0, 14, 4.5}, QStringLiteral("Fecha:"), bold);
    h.add(systemVariable(QStringLiteral("varFecha"), {width - 31, 0, 31, 4.5}, SystemVariable::Date, normal));
    caption(h, "lblHora", {width - 45, 4.5, 14, 4.5}, QStringLiteral("Hora:"), bold);
    h.add(systemVariable(QStringLiteral("varHora"), {width - 31, 4.5, 31, 4.5}, SystemVariable::Time, normal));
    caption(h, "lblPagina", {width - 45, 9, 14, 4.5}, QStringLiteral("Pag.:"), bold);
    h.add(systemVariable(QStringLiteral("varPagina"), {width - 31, 9, 31, 4.5}, SystemVariable::PageNumber, normal));
    h.height = 21;

    // Groups on REM_CODIGO, so a group header prints once for each requisition number in the rows.
    Group &g = r.addGroup(QStringLiteral("ppGroup1"), QStringLiteral("REM_CODIGO"));
    Band &gh = g.header;
    gh.name = QStringLiteral("ppGroupHeaderBand1");
    // Draws a bold caption at `at`, with its data field immediately to the right, starting at
    // captionWidth.
    const auto captioned = [&](const char *captionName, const QString &text, const char *valueName,
                               const char *field, QPointF at, double captionWidth, double valueWidth,
                               const QString &format = {}) {
        caption(gh, captionName, {at.x(), at.y(), captionWidth, 4.5}, text, bold);
        gh.add(dataText(QLatin1String(valueName), {at.x() + captionWidth, at.y(), valueWidth, 4.5},
                        QLatin1String(field), normal, Qt::AlignLeft | Qt::AlignVCenter, format));
    };
    captioned("lblNumero", QStringLiteral("Numero:"), "txtRem_codigo", "REM_CODIGO", {0, 1}, 20, 40);
    captioned("lblFecha", QStringLiteral("Fecha:"), "txtRem_fecha", "REM_FECHA", {width - 60, 1}, 16, 44,
              QStringLiteral("dd/mm/yyyy"));
    captioned("lblAlmacen", QStringLiteral("Almacen:"), "txtAlm_codigo", "ALM_CODIGO", {0, 6}, 20, 15);
    gh.add(dataText(QStringLiteral("txtAlm_descripcion"), {35, 6, width - 35, 4.5}, QStringLiteral("ALM_DESCRIPCION"),
                    normal));
    captioned("lblConcepto", QStringLiteral("Concepto:"), "txtRem_concepto", "REM_CONCEPTO", {0, 11}, 20, width - 20);
    caption(gh, "lblProjectoTitulo", {0, 16, 20, 4.5}, QStringLiteral("Projecto:"), bold);
    // Project and client are fixed labels from the arguments, not fields of the rows.
    gh.add(label(QStringLiteral("lblprojecto"), {20, 16, width - 20, 4.5}, proyecto, normal));
    caption(gh, "lblClienteTitulo", {0, 21, 20, 4.5}, QStringLiteral("Cliente:"), bold);
    gh.add(label(QStringLiteral("lblcliente"), {20, 21, width - 20, 4.5}, cliente, normal));
    gh.add(line(QStringLiteral("lnTitulos"), {0, 27, width, 0.3}));

    struct Column
    {
        const char *caption;
        const char *field;
        double left;
        double width;
    };
    // Each entry produces both a bold column heading at y 28 and the detail field below it,
    // sharing the left edge and width.
    const Column columns[] = {{"ARTICULO", "Art_codigo", 0, 30},
                              {"DESCRIPCION", "art_descripcion", 31, 95},
                              {"REFERENCIA", "art_referencia", 127, 35},
                              {"CANTIDAD", "RMD_CANTIDAD", 163, width - 163}};
    for (const Column &c : columns) {
        // Only a column starting at 163 or beyond, here CANTIDAD, is right-aligned and formatted
        // ###,##0.00.
        const Qt::Alignment align = (c.left >= 163 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        gh.add(label(QStringLiteral("lbl") + QLatin1String(c.caption), {c.left, 28, c.width, 4.5},
                     QLatin1String(c.caption), bold, align));
        r.detail.add(dataText(QStringLiteral("txt") + QLatin1String(c.field), {c.left, 0, c.width, 4.5},
                              QLatin1String(c.field), normal, align,
                              c.left >= 163 ? QStringLiteral("###,##0.00") : QString()));
    }
    gh.add(line(QStringLiteral("lnTitulosFin"), {0, 33, width, 0.3}));
    gh.height = 34;
    r.detail.name = QStringLiteral("ppDetailBand1");
    r.detail.height = 5;

    Band &s = r.summary;
    s.name = QStringLiteral("ppSummaryBand1");
    // Two signature lines, "Realizado Por" on the left and "Recibido Por" on the right, 60 wide
    // each.
    s.add(line(QStringLiteral("lnRealizado"), {5, 20, 60, 0.3}));
    s.add(label(QStringLiteral("lblRealizado"), {5, 21, 60, 4.5}, QStringLiteral("Realizado Por"), bold,
                Qt::AlignCenter));
    s.add(line(QStringLiteral("lnRecibido"), {width - 65, 20, 60, 0.3}));
    s.add(label(QStringLiteral("lblRecibido"), {width - 65, 21, 60, 4.5}, QStringLiteral("Recibido Por"), bold,
                Qt::AlignCenter));
    s.add(label(QStringLiteral("lblUsuario"), {5, 28, 20, 4.5}, QStringLiteral("Usuario:"), bold));
    s.height = 34;
    return r;
}

Document requisitionDocument(const RowSource &rows, const QString &proyecto, const QString &cliente,
                             const QDateTime &now)
{
    // The layout takes project and client as label texts, while `now` is passed through to
    // layoutReport.
    Report r = requisitionLayout(proyecto, cliente);
    return layoutReport(r, rows, now);
}
