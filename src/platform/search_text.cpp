/*
 * Compares texts by decomposing them, dropping non-spacing marks and case folding both sides.
 */
#include "search_text.h"

QString foldedForSearch(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (QChar c : decomposed)
        if (c.category() != QChar::Mark_NonSpacing)
            folded += c;
    return folded.toCaseFolded();
}

bool containsForSearch(const QString &text, const QString &searched)
{
    return foldedForSearch(text).contains(foldedForSearch(searched));
}
