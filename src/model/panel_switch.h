#pragma once
// A switch of the panel (a check box or radio button row of the panel table) read and set as a
// user sets it. Every front end that puts a switch into a state (a script's `set`, a study's
// axis value, a saved panel) goes through here, so the click handler runs the same way for all.

class TForm1;
struct TSwitchSpec;

// Whether the row's check box or radio button is checked on `form`.
bool SwitchChecked(const TForm1& form, const TSwitchSpec& row);

// Brings the row's switch to `checked`: a check box is checked or unchecked, a radio button is
// selected (which unchecks the others of its group). When that changed the switch and the row
// has a click handler (CbTimer's), the handler runs and sees the new state; a switch already in
// that state is left alone, handler and all. A user cannot uncheck a radio button except by
// choosing another, so `false` leaves a radio button as it is. Returns whether the state changed.
bool SetSwitch(TForm1& form, const TSwitchSpec& row, bool checked);
