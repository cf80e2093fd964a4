/*
 * Shows the application's modal message boxes over whichever window is active. Each BoxMessages
 * method goes through one helper: it builds a box, sets the default button, makes Cancel the
 * escape button where there is one, widens the box so the title bar shows the whole caption, and
 * returns the button pressed. Questions default to the answer that changes nothing: No, or Cancel.
 */
#include "boxmessages.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace {

// QApplication::activeWindow gives null when none of the application's windows is active; the box
// then has no parent.
QWidget *parentWindow()
{
    return QApplication::activeWindow();
}

// A box as wide as its caption needs: the window system draws the caption
// in its own title font, larger than the box's, beside the window icon and
// the caption buttons, and cuts it ("Administraci... de Proyectos") when the
// box is narrower.
QMessageBox::StandardButton show(QMessageBox::Icon icon, const QString &title, const QString &text,
                                 QMessageBox::StandardButtons buttons, QMessageBox::StandardButton byDefault)
{
    QMessageBox box(icon, title, text, buttons, parentWindow());
    box.setDefaultButton(byDefault);
    // Only boxes that have a Cancel button get it as the escape button; in the others QMessageBox
    // picks its own.
    if (buttons.testFlag(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    titleFont.setBold(true);
    // The caption's width in the bold title font, plus five title-bar heights for the icon and the
    // caption buttons. For example, a 200-pixel caption with a 30-pixel bar gives 350.
    const int captionRoom = QFontMetrics(titleFont).horizontalAdvance(title)
                            + 5 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight);
    // A zero-height spacer in a new bottom row, spanning every column, makes the box at least that
    // wide. A layout that is not a grid leaves the box unwidened.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(captionRoom, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0,
                      1, grid->columnCount());
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

void BoxMessages::information(const QString &text)
{
    show(QMessageBox::Information, title_, text, QMessageBox::Ok, QMessageBox::Ok);
}

void BoxMessages::error(const QString &text)
{
    show(QMessageBox::Critical, title_, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool BoxMessages::askYesNo(const QString &text)
{
    // No is the default, so Enter alone never confirms.
    return show(QMessageBox::Question, QStringLiteral("Confirmación"), text, QMessageBox::Yes | QMessageBox::No,
                QMessageBox::No)
           == QMessageBox::Yes;
}

bool BoxMessages::askOkCancel(const QString &text)
{
    return show(QMessageBox::Warning, QStringLiteral("Confirmación !!!"), text, QMessageBox::Ok | QMessageBox::Cancel,
                QMessageBox::Cancel)
           == QMessageBox::Ok;
}

Messages::Choice BoxMessages::askYesNoCancel(const QString &text)
{
    switch (show(QMessageBox::Question, QStringLiteral("Confirmación"), text,
                 QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Choice::Yes;
    case QMessageBox::No:
        return Choice::No;
    // Cancel, and any other result such as closing the box, counts as Cancel.
    default:
        return Choice::Cancel;
    }
}
