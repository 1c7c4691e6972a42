/*
 * Follows each sample column to its panel field and that field's label; the first matching column
 * gives the colour.
 */
#include "label_colors.h"

#include "panel_table.h"
#include "sample_columns.h"

std::optional<TColor> LabelColor(std::string_view label_name) {
  for (const TSampleColumn& column : kSampleColumns) {
    const TFieldSpec* field = RowByName(PanelFields(), column.PanelField);
    if (field && label_name == field->LabelName) return column.Color;
  }
  return std::nullopt;
}
