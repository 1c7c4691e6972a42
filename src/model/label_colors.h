#pragma once
// The panel labels drawn in the colour of a chart trace: the label of each field that shows a
// sample column, found through the sample columns and the panel table.

#include <optional>
#include <string_view>

#include "colors.h"

// The font colour of a label whose field shows a sample column: the colour of that column's
// trace. nullopt for every other label.
std::optional<TColor> LabelColor(std::string_view label_name);
