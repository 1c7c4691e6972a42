#pragma once
// The base of a study taken from the panel: the script lines that type every field's text and
// set every switch as they stand, and the time step that turns the run's seconds into steps.

#include <string>
#include <vector>

class TForm1;

// PanelScript's lines, without their line ends. Throws TScriptError for a field's text that no
// script line can type (one holding a line feed).
std::vector<std::string> BasePanelLines(const TForm1& panel);
// The panel's time step in steps per second; 0 when its text reads as no positive number.
double BaseStepsPerSecond(TForm1& panel);
