#include "boxmessages.h"

#include <QApplication>
#include <QMessageBox>

namespace {
QWidget *parentWindow()
{
    return QApplication::activeWindow();
}
} // namespace

void BoxMessages::information(const QString &text)
{
    QMessageBox::information(parentWindow(), title_, text);
}

void BoxMessages::error(const QString &text)
{
    QMessageBox::critical(parentWindow(), title_, text);
}

bool BoxMessages::askYesNo(const QString &text)
{
    return QMessageBox::question(parentWindow(), QStringLiteral("Confirmación"), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
           == QMessageBox::Yes;
}

bool BoxMessages::askOkCancel(const QString &text)
{
    return QMessageBox::warning(parentWindow(), QStringLiteral("Confirmación !!!"), text,
                                QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel)
           == QMessageBox::Ok;
}
