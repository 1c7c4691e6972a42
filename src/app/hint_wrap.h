#pragma once
// Hints wrap at a readable width when they are shown. The stored hint (QWidget::toolTip) stays
// the text as written; the hint shown puts a line break in place of a blank wherever the next
// word would run past the width, so joining its lines with blanks gives the stored text back.

#include <QFont>
#include <QString>

// The widest line of a hint in `font`: about sixty characters.
int HintLineWidth(const QFont& font);

// `hint` broken into lines no wider than `width` in `font`, only at blanks; a word wider than
// the line stands alone on its line. A hint with a line break of its own is left as it is.
QString WrappedHint(const QString& hint, const QFont& font, int width);

// Shows every plain-text hint of the application wrapped at HintLineWidth of the hint font,
// for the time the control asks for; hints that fit, and rich text, Qt shows as they are. Once.
void InstallHintWrapping();
