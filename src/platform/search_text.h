#pragma once

#include <QString>

// Texts as the program's searches compare them: without regard to case or
// accents, so "ramon" finds "Ramón" and "ANO" finds "año".
QString foldedForSearch(const QString &text);
// Whether the text holds what was searched for, compared as above.
bool containsForSearch(const QString &text, const QString &searched);
