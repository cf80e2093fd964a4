#pragma once

#include <QString>

// The rate of Moneda expressed in MonedaBase in force on Fecha (a "dd/mm/yyyy"
// text; blank means today): the latest rate of monedas_conversion dated on or
// before that day. When only the inverse pair is stored, its rate is inverted.
// A currency against itself is 1. With no rate either way the user is told
// "Conversion de Moneda no encontrada. Por favor verifique." and the answer
// is 0. A date that is not one throws ConversionError.
double TasaConversion(const QString &Moneda, const QString &MonedaBase, const QString &Fecha);

// Whether the currency code names a row of monedas.
bool currencyExists(const QString &code);
