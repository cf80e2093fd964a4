#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QWidget;

// The criteria boxes of the search and report windows and of the phase board:
// the boxes the main window's lookup button serves (Tag 99), a code box with
// the description beside it, the date boxes, and the codes a window puts in
// them itself.

using DescriptionLookup = std::function<QString(const QString &code)>;

// A criteria box the lookup button serves. With a description box: leaving
// the box with another code shows what it names there (describeOnLeave),
// whole where the window can be wider (showTextsWhole).
void criteriaBox(QWidget *window, QLineEdit *code, QLineEdit *description = nullptr, DescriptionLookup lookup = {});

// A date criterion: served by the lookup button, wide enough for a whole
// date, and one piece of text (acceptWholeDates).
void criteriaDateBox(QLineEdit *box);

// A code the window puts in a criteria box (the session's location, a
// hand-over, the user's own resource): what it names is shown at once and
// the box is settled, so that leaving it looks nothing up again. A lookup
// that refuses the code has its message shown and leaves the box unsettled:
// leaving it checks the code again. True when the code was described.
bool putCode(QLineEdit *code, const QString &text, QLineEdit *description, const DescriptionLookup &lookup);
