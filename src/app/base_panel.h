#pragma once
// The base of a study taken from the panel: the script lines that type every field's text and
// set every switch as they stand, and the time step that turns the run's seconds into steps.

#include <string>
#include <vector>

class TForm1;

std::vector<std::string> BasePanelLines(const TForm1& panel);
// The panel's time step in steps per second; 0 when its text reads as no positive number.
double BaseStepsPerSecond(TForm1& panel);
