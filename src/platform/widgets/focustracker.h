#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// The one watch on the application's focus: every move of the focus from one
// control to another, for whatever follows it (the main window's active
// control, a navigator bound to the grid with the focus, a row posted when
// its grid is left, a box left). A memo that gets the focus lets Tab move on
// from it, as every box does.
class FocusTracker : public QObject
{
    Q_OBJECT
public:
    static FocusTracker &instance();

    // Whether the widget is the container or sits inside it.
    static bool inside(const QWidget *widget, const QWidget *container);

Q_SIGNALS:
    // `from` or `to` is null when the focus leaves or enters the application.
    void moved(QWidget *from, QWidget *to);

private:
    FocusTracker();
};

// The step to the next (or previous) control the window takes on Tab, asked
// of the control's parent: a control whose own Tab moves inside it (a date
// box's sections, a grid's cells) gets out with it.
bool moveFocusOn(QWidget *from, bool forward);

// Selects the whole text of a box (an edit, an editable list's line, a spin
// or date box), so that what the clerk types next replaces it.
void selectWholeText(QWidget *box);
