#pragma once

#include <QObject>

class QWidget;

// Tells when the user leaves a box, whether or not its text changed: each
// time the focus goes from it to another control of its window (Tab, a
// click, Enter taken as Tab), and on Enter in the box. A message box, a
// popup list or another window taking the focus is not leaving: the user
// comes back to the box as it was. This is where the rules a window runs on
// leaving a box connect (a box's own editingFinished is not emitted when its
// text did not change, and Enter may reach it as Tab).
//
//   connect(&LeaveNotice::of(ui->editcodigo), &LeaveNotice::left, this, [this] { editcodigoExit(); });
class LeaveNotice : public QObject
{
    Q_OBJECT
public:
    // The notice of `box`, made on first use; it goes with the box.
    static LeaveNotice &of(QWidget *box);

Q_SIGNALS:
    void left();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit LeaveNotice(QWidget *box);
    void focusMoved(QWidget *from, QWidget *to);

    QWidget *box_;
};
