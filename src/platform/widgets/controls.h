#pragma once

#include <QString>

class QObject;

// What the program needs to know about a control, whatever its class: its
// tag (99 marks a lookup-capable control, and a menu item that is never
// hidden), the field it is bound to, and its kind as the lookup button and
// Enter see it.
namespace Controls {

constexpr int LookupTag = 99;

void setTag(QObject *object, int tag);
int tag(const QObject *object); // 0 when never set

// A control with the focus and this mark enables the main window's lookup
// button.
void setLookupCapable(QObject *control, bool on = true);
bool isLookupCapable(const QObject *control);

// The field a data-bound control shows (the binder sets it); empty for a
// plain control.
void setDataField(QObject *control, const QString &field);
QString dataField(const QObject *control);

enum class Kind {
    DataGrid,   // a grid over a dataset
    DataEdit,   // an edit bound to a field
    PlainEdit,  // an edit of its own, without a mask
    StringGrid, // a grid of texts
    Other,      // memos, combos, masked edits, check boxes, dates, buttons...
};
Kind kindOf(const QObject *control);

// Enter acts as Tab in plain edits and in data grids that take it so; in a
// dialog with a default button only from one edit to the next, so that Enter
// in its last edit presses that button. Shift+Enter (back) always moves back.
bool takesEnterAsTab(const QObject *control, bool back = false);

// The field name the lookup button searches for the focused control:
// a data grid's current column field, a data-bound edit's field, a plain
// edit's name without its four-letter prefix ("editclt_codigo" gives
// "clt_codigo"), for a string grid `gridField` (the field its window
// handed over). Empty when the control gives none: no lookup then.
QString lookupField(const QObject *control, const QString &gridField);

// Puts the code chosen in a lookup into the control the way its kind takes
// it: the current field of a data grid, the text of an edit (bound ones
// write their field), the current cell of a string grid.
void writeLookupCode(QObject *control, const QString &code);

} // namespace Controls
