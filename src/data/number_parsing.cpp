#include "data/number_parsing.h"

#include <QLocale>

double ValorNumerico(const QString &Texto)
{
    // Digits of any script count as the digits they are ("１２" is 12).
    QString kept;
    for (const QChar c : Texto) {
        if (c.isDigit())
            kept += QChar(u'0' + c.digitValue());
        else if (c == u'-' || c == u'.')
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
