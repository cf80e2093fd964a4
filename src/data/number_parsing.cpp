#include "data/number_parsing.h"

#include <QLocale>

double ValorNumerico(const QString &Texto)
{
    QString kept;
    for (const QChar c : Texto) {
        if (c.isDigit() || c == u'-' || c == u'.')
            kept += c;
    }
    if (kept.isEmpty())
        return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(kept, &ok);
    if (!ok)
        throw ConversionError(QStringLiteral("'%1' no es un valor numérico válido.").arg(Texto));
    return value;
}
