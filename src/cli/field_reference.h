#pragma once
// Every control a script can name, written from the panel tables alone: what `vanesim-cli
// fields` prints, and the README's field tables (`--markdown`), which a test keeps equal to it.
// Per numeric field its name, group, caption, unit, bounds, decimals, initial text, role (what
// the model does with it) and hint; per switch and button its kind, caption and hint.

#include <string>

// Aligned columns for a terminal, each hint on a line of its own under its row.
std::string FieldReferenceText();
// The same as Markdown tables, one row per control.
std::string FieldReferenceMarkdown();
