#pragma once

#include "quotations/quotation_pricing.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QVariant>
#include <QSqlDatabase>
#include <QString>
#include <QVector>

#include <optional>

// A quotation as one document: its header, its lines and its attached files,
// saved together or not at all.

struct QuotationKey
{
    QString cia;
    QString loc;
    QString tdo;
    int cot = 0; // 0: not numbered yet
};

struct QuotationHeader
{
    QDate fecha;
    QString cltCodigo, cltNombres, cltDireccion, cltTelefono, cltContacto;
    QString venCodigo, venCodigoAsesor, cpaCodigo, almCodigo, cocCodigo;
    QString concepto;
    double porcientoDescuento = 0;
    QString monCodigo;
    double monTasa = 0;
    QChar tipoPrecio = u'1'; // '1' wholesale, '2' retail
    QuotationTotals totales;
    double costoTotal = 0;
    // As stored; what a save writes is always closed and pending.
    QString indCerrada;
    QString estado;
};

struct QuotationAttachment
{
    QString nombre; // the file's name as it was chosen
    QByteArray contenido;
};

struct QuotationDocument
{
    QuotationKey key;
    QuotationHeader header;
    QVector<QuotationLine> lines;
    QVector<QuotationAttachment> attachments;
};

// The stored quotation a window works on, as it last read or saved it: its
// key and its header row as stored then. No key number: a new quotation.
struct QuotationRead
{
    QuotationKey key;
    QList<QVariant> header;
};

// Saves the document in one transaction (begun unless the caller has one
// open) and answers what it wrote: the number it was saved under and the
// header row as stored now, the `read` of the next save. An empty number
// takes the next number of the document type; a typed number is used as it
// is. Only lines that hold an article are written, numbered from 1, and any
// stored item beyond them is deleted; the attached files replace the stored
// ones. `read` is the quotation the window loaded or saved: a stored
// quotation under another type or number, or one billing has taken over
// ('A') or rejected ('R'), is refused with UserError; one whose header no
// longer holds what was read (another workstation saved or closed it
// since) is refused with RowChanged. Refused, nothing is written. Lines are
// written with the session's inventory type. Amounts are stored at the
// columns' scale.
QuotationRead saveQuotation(const QSqlDatabase &db, const QuotationDocument &document, const QString &tpiCodigo,
                            const QuotationRead &read = {});

// Replaces the stored files of a saved quotation, all or nothing.
void storeQuotationAttachments(const QSqlDatabase &db, const QuotationKey &key,
                               const QVector<QuotationAttachment> &attachments);

// The stored quotation, or nothing when there is no such row; `read`, when
// given, receives its header row as stored.
std::optional<QuotationDocument> loadQuotation(const QSqlDatabase &db, const QuotationKey &key,
                                               QuotationRead *read = nullptr);

// Why the stored quotation cannot be saved again, one message per reason,
// in the order the window shows them.
QStringList quotationLocks(const QuotationHeader &header);
