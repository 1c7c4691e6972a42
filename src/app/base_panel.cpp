/*
 * Reads the panel's state for a study: its script cut into lines, and its step rate.
 */
#include "base_panel.h"

#include <cmath>
#include <exception>

#include "form1.h"
#include "panel_script.h"

std::vector<std::string> BasePanelLines(const TForm1& panel) {
  const std::string script = PanelScript(panel);
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < script.size()) {
    size_t end = script.find('\n', start);
    if (end == std::string::npos) end = script.size();
    lines.push_back(script.substr(start, end - start));
    // Skips the line end. One that closes the script adds no empty line, while empty lines in
    // between are kept.
    start = end + 1;
  }
  return lines;
}

double BaseStepsPerSecond(TForm1& panel) {
  try {
    const double rate = panel.EdTimeStep.GetValue();
    return std::isfinite(rate) && rate > 0 ? rate : 0;
  } catch (const std::exception&) {
    return 0;
  }
}
