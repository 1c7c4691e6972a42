#include "base_panel.h"

#include <cmath>
#include <exception>

#include "form1.h"

std::vector<std::string> BasePanelLines(const TForm1& /*panel*/) {
  // The panel's script comes with the script library's PanelScript; until then a study starts
  // from a fresh panel.
  return {};
}

double BaseStepsPerSecond(TForm1& panel) {
  try {
    const double rate = panel.EdTimeStep.GetValue();
    return std::isfinite(rate) && rate > 0 ? rate : 0;
  } catch (const std::exception&) {
    return 0;
  }
}
