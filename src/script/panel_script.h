#pragma once
// The panel as a script: the lines that bring any form's panel (a fresh one, or one that has run
// on) to what a form's panel shows now, so that a panel can be kept in a file and given back by
// vanesim-cli or the window, and a study can start its runs from the panel as it stands.
//
//   # a comment header
//   click Button2    the time reset: in a form that has run on, the time, the history (and so the
//                    chart and a recording) and the model's state start afresh, as in a fresh form
//   type NAME TEXT   for every field, in panel order, its text verbatim (`type NAME` for "")
//   key NAME 13      Enter in every field with a key handler: EdHeel's value is taken only on
//                    Enter, so the heel shown becomes the base heel, as the user's Enter makes it
//   set NAME 0|1     every check box and the chosen radio button, those with a click handler
//                    (CbTimer, which reads the time step and starts the timer) last
//
// It is the panel, not the simulation: the history, the private state (but the base heel) and
// the random generator's draws are not in it.

#include <string>

class TForm1;

// The script, one line per command, each ended by '\n'. A text that ends in a carriage return
// gets a second one, since a reader drops one at a line's end. Throws TScriptError for a text
// that holds a line feed (only a paste brings one into a field): no script line can type it.
std::string PanelScript(const TForm1& form);
