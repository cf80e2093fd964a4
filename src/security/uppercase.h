#pragma once

class QLineEdit;

// The edit turns whatever is typed or pasted into upper case.
void conMayusculas(QLineEdit *edit);
