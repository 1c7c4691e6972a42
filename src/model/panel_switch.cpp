/*
 * Reads and sets a switch through whichever member pointer its row carries; the click handler runs
 * last, and only after a real change, so it sees the new state.
 */
#include "panel_switch.h"

#include "form1.h"
#include "panel_table.h"

bool SwitchChecked(const TForm1& form, const TSwitchSpec& row) {
  return row.CheckBox ? (form.*row.CheckBox).Checked() : (form.*row.RadioButton).Checked();
}

bool SetSwitch(TForm1& form, const TSwitchSpec& row, bool checked) {
  if (SwitchChecked(form, row) == checked) return false;
  if (row.CheckBox) {
    (form.*row.CheckBox).SetChecked(checked);
  } else if (checked) {
    (form.*row.RadioButton).SetChecked(true);
  } else {
    return false;
  }
  if (row.Click) (form.*row.Click)();
  return true;
}
