#pragma once
// The list of what a study varies or a tune searches, as both modes of the Parameter study window
// offer it: "(none)", the input fields by their captions, then the check boxes and the vane
// type (whose values are words); each item's data (and hint) is its name in the panel tables.

#include <QComboBox>
#include <QString>

QComboBox* InputFieldBox(const QString& objectName, QWidget* parent);

// The values of a word input, "0 1" or "USU USD"; "" for a numeric field (or none).
QString WordsOf(const QString& name);

// Whether a typed list holds only values the word input takes (and at least one).
bool FitsWords(const QString& list, const QString& name);
