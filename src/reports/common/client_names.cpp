/*
 * Caches active client names by code for a report's rows and uses them during layout. load queries
 * the distinct uncached codes through selectInSlices, and name answers per row and flags unknown
 * codes. layoutWithClientNames hooks that lookup into a band's beforePrint and reports a missing
 * client once, after layout.
 */
#include "reports/common/client_names.h"

#include "reports/common/report_common.h"

#include "platform/clock.h"
#include "platform/messages.h"
#include "platform/report/engine.h"

void ClientNames::load(const report::RowSource &rows, const QString &codeField)
{
    QSet<QString> codes;
    const int field = rows.fieldIndex(codeField);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString code = rows.value(row, field).toString();
        if (!code.trimmed().isEmpty() && !names_.contains(code))
            codes.insert(code);
    }
    // The company binds the leading ?, and the codes fill the %1 in list slice by slice.
    selectInSlices(db_,
                   QStringLiteral("select clt_codigo, clt_nombres, clt_apellidos from clientes"
                                  " where cia_codigo = ? and clt_estado = 'A' and clt_codigo in (%1)"),
                   {company_}, QVariantList(codes.begin(), codes.end()), [this](const QSqlQuery &q) {
                       names_.insert(q.value(0).toString(), q.value(1).toString() + u' ' + q.value(2).toString());
                   });
}

QString ClientNames::name(const QString &code)
{
    if (code.trimmed().isEmpty())
        return {};
    const auto found = names_.constFind(code);
    if (found != names_.constEnd())
        return *found;
    missing_ = true;
    return {};
}

report::Document layoutWithClientNames(report::Report &layout, const report::RowSource &rows, const QString &band,
                                       const QStringList &labels, const QSqlDatabase &db, const QString &company)
{
    ClientNames names(db, company);
    names.load(rows, QStringLiteral("codigo_cliente"));
    // The hook captures names by reference, so it may only run inside layoutReport below while
    // names is still alive. Every label in labels gets the same name.
    layout.band(band)->beforePrint = [&names, labels](report::Report &r, const report::RowSource &rs, int row) {
        const QString name = names.name(rs.text(row, QStringLiteral("codigo_cliente")));
        for (const QString &label : labels)
            r.setText(label, name);
    };
    report::Document document = report::layoutReport(layout, rows, Clock::now());
    if (names.anyMissing())
        showInformation(QStringLiteral("Cliente no encontrado."));
    return document;
}
