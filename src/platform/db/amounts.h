#pragma once

// Money and quantities are exact at their column's scale on every engine.
//
// The way: round to the column's scale wherever a value is written or
// compared. PostgreSQL and SQL Server store exact decimals; SQLite stores
// binary floating point, where 0.7 + 0.1 is not 0.8. So:
// - a value computed in C++ is bound as atScale(value, scale);
// - a sum or difference computed by the database is written as
//   Dialect::atScale(expression, scale), both where it is stored and where it
//   is compared ("stock minus the exit is at least zero");
// - totals computed in C++ round each step with atScale before adding on.
// Values then read back as the nearest double to their decimal text, which
// prints and compares as that text.

// The scales of the company database's columns.
inline constexpr int QuantityScale = 4; // NUMERIC(18,4): stock, quantities, costs
inline constexpr int MoneyScale = 2;    // NUMERIC(18,2): prices, amounts, totals

// The value rounded half away from zero at the scale, as the decimal text the
// value stands for would round (1.005 rounds to 1.01 at scale 2).
double atScale(double value, int scale);
