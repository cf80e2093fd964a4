/*
 * A validator owned by the edit rewrites every input to upper case and accepts it, whatever it
 * holds.
 */
#include "uppercase.h"

#include <QLineEdit>
#include <QValidator>

namespace {

class UppercaseValidator final : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

} // namespace

void conMayusculas(QLineEdit *edit)
{
    edit->setValidator(new UppercaseValidator(edit));
}
