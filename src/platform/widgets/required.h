#pragma once

#include <QString>

#include <initializer_list>

class QLineEdit;

// A box the user must fill before a button does its work, with the message
// that asks for it.
struct RequiredBox
{
    QLineEdit *box;
    const char *message; // UTF-8
};

// The first box left blank (blanks only) gets the focus and its message is
// thrown as UserError; nothing when every box holds something.
void requireFilled(std::initializer_list<RequiredBox> boxes);
