/*
 * Collects the distinct client codes of a report's rows and reads their names with batched bound
 * statements. name then answers from the cache and records any code it could not find.
 */
#include "client_names.h"

#include "platform/db/sqlrun.h"

#include <QStringList>

void ClientNames::load(const report::RowSource &rows, const QString &codeField)
{
    QSet<QString> codes;
    const int field = rows.fieldIndex(codeField);
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QString code = rows.value(row, field).toString();
        // Blank codes and codes already cached are skipped, so a later load only queries codes it
        // has not seen yet.
        if (!code.trimmed().isEmpty() && !names_.contains(code))
            codes.insert(code);
    }
    // A few hundred codes per statement keeps every engine within its limit
    // of bound values.
    const QStringList all(codes.begin(), codes.end());
    constexpr int Chunk = 200;
    for (qsizetype at = 0; at < all.size(); at += Chunk) {
        const QStringList part = all.mid(at, Chunk);
        // The company is the first bound value, matching the first ? before the in list.
        QVariantList values{company_};
        for (const QString &code : part)
            values << code;
        QStringList marks;
        // One ? is written per code in this chunk; for example, 450 codes run three statements
        // with 200, 200 and 50 marks.
        marks.fill(QStringLiteral("?"), part.size());
        QSqlQuery q = execBound(db_,
                                QStringLiteral("select clt_codigo, clt_nombres, clt_apellidos from clientes"
                                               " where cia_codigo = ? and clt_estado = 'A' and clt_codigo in (%1)")
                                    .arg(marks.join(u',')),
                                values);
        while (q.next())
            names_.insert(q.value(0).toString(), q.value(1).toString() + u' ' + q.value(2).toString());
    }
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
