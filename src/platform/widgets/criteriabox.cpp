/*
 * Prepares the criteria boxes that the lookup button serves, and fills them from code. criteriaBox
 * and criteriaDateBox mark a box lookup-capable and attach its leave or date handling. putCode
 * writes a code, describes it at once, and then settles the box.
 */
#include "criteriabox.h"

#include "controls.h"
#include "date_typing.h"
#include "gridutil.h"
#include "guard.h"
#include "leavenotice.h"

#include <QLineEdit>

void criteriaBox(QWidget *window, QLineEdit *code, QLineEdit *description, DescriptionLookup lookup)
{
    Controls::setLookupCapable(code);
    // Without both a description box and a lookup, the code box gets only the lookup mark.
    if (description && lookup) {
        describeOnLeave(code, description, window, std::move(lookup));
        showTextsWhole(*description);
    }
}

void criteriaDateBox(QLineEdit *box)
{
    Controls::setLookupCapable(box);
    fitBoxTo(*box, QStringLiteral("00/00/0000"));
    acceptWholeDates(box);
}

bool putCode(QLineEdit *code, const QString &text, QLineEdit *description, const DescriptionLookup &lookup)
{
    code->setText(text);
    if (!guarded([&] { describeNow(code, description, lookup); }))
        return false;
    LeaveNotice::settle(code);
    return true;
}
