#pragma once

#include <QTest>
#include <QWidget>

// Types into the box as the clerk does: the focus in it, its text replaced
// (an empty text deletes it).
inline void typeInto(QWidget *box, const QString &text)
{
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}
