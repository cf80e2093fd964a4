#pragma once

#include "platform/db/errors.h"

#include <QString>

// A text that does not read as the number, date or time it should be.
class ConversionError : public UserError
{
public:
    using UserError::UserError;
};

// The number in a text typed with "." for decimals, whatever else it holds:
// only '-', '.' and the digits are kept ("$ 1,250.50" -> 1250.5; digits of
// any script count as the digits they are: "１２" -> 12). Nothing
// left gives 0; what is left but is no number ("-", "1-2", "1.2.3") throws
// ConversionError.
double ValorNumerico(const QString &Texto);
