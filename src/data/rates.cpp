/*
 * Finds a conversion rate in the latest row dated on or before the day. It tries the pair as
 * given, then the inverse pair.
 */
#include "rates.h"

#include "datamodulo.h"
#include "hours_text.h"
#include "platform/db/sqlrun.h"

#include "platform/clock.h"
#include "platform/db/dialect.h"
#include "platform/messages.h"

#include <optional>

namespace {

std::optional<double> latestRate(const QSqlDatabase &db, const QString &moneda, const QString &base,
                                 const QDate &fecha)
{
    // The dialect adds its one-row limit; with the descending date order, that row is the newest
    // one not after fecha.
    const QString select = Dialect(db).limit(
        QStringLiteral("select mon_tasa from monedas_conversion"
                       " where mon_codigo = ? and mon_codigo_base = ? and fecha <= ?"
                       " order by fecha desc"),
        1);
    QSqlQuery q = execBound(db, select, {moneda, base, fecha});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toDouble();
}

} // namespace

double TasaConversion(const QString &Moneda, const QString &MonedaBase, const QString &Fecha)
{
    // The date is parsed before the same-currency check, so a bad date throws even when both codes
    // are equal.
    const QDate fecha = Fecha.trimmed().isEmpty() ? Clock::today() : dateFromText(Fecha);
    if (Moneda == MonedaBase)
        return 1;

    const QSqlDatabase db = FDataModulo().puntoventa();
    if (const auto rate = latestRate(db, Moneda, MonedaBase, fecha))
        return *rate;
    // A stored inverse of zero is skipped rather than divided by. An inverse of 50 gives 0.02.
    if (const auto inverse = latestRate(db, MonedaBase, Moneda, fecha); inverse && *inverse != 0)
        return 1 / *inverse;
    showInformation(QStringLiteral("Conversion de Moneda no encontrada. Por favor verifique."));
    return 0;
}

bool currencyExists(const QString &code)
{
    // Only whether a row exists matters; the code is bound exactly as given.
    return execBound(FDataModulo().puntoventa(), QStringLiteral("select 1 from monedas where mon_codigo = ?"), {code})
        .next();
}
