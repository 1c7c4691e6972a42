/*
 * Keeps the text of the About window as a compile-time table of lines and hands it out in two
 * shapes. AboutText gives a view of the table itself, without copying, for a caller that wants the
 * lines one by one; AboutTextJoined builds a new string from the same table. As both read the one
 * array, an edited, added or removed line reaches both without another change. Nothing here
 * changes at run time, so the two can be called in any order.
 */
#include "about_text.h"

#include <cstddef>
#include <iterator>

namespace {

// Long lines stay one line in the window (no word wrap), so the prose is broken by hand to about
// the window's width; the equations keep their own long lines.
constexpr std::string_view kAboutLines[] = {
    "Parametric pendulum oar wind vane self steering simulation ",
    "",
    "This program lets you find out by experiment how the time constants of the equations of motion, the",
    "linkage, the heel, the course error, the speeds of ship and wind, the type of vane and the other",
    "parameters influence the behaviour of the self steering system.",
    "",
    "All quantities that matter are shown in the panel at the top and can be followed there directly",
    "while you step through the simulation with a time step of your choice. Along x the chart is fixed at",
    "one tenth of a second per pixel.",
    "",
    "A note on the model: no forces are computed. Each axis of the system is taken to turn, in degrees",
    "per unit of time, in proportion to the sine of the attack angle of the medium and to the speed with",
    "which the connected surfaces move through it. Three time constants set the pace:",
    "[TcVrot] sets how fast the vane reacts to a change of the apparent wind; it stands for the strength",
    "of the wind and for the mass of the vane and its counterweight.",
    "[TcSPend] sets how fast the pendulum axis reacts to a rotation of the servo oar; it stands for the",
    "ratio of the servo oar's area to the rudder's area.",
    "[TcTrnChange] sets how fast the ship reacts to its rudder.",
    "",
    "Disclaimer: the program is provided as it is. You alone are responsible for using it and its output;",
    "no responsibility is taken for the correctness of what it puts out. Since no forces are computed,",
    "the results may not reflect reality in detail; a more accurate simulation would need calculations of",
    "the aerodynamic and hydrodynamic forces.",
    "",
    "__________________________________________________________________",
    "",
    "Update of Monday, 13 April 2009:",
    "1. The boat's rate of turn for a given rudder angle now follows an empirical equation. It rests on",
    "   timing a full circle of the boat at a fixed speed of 3.5 knots with the rudder fixed at 10° and",
    "   at 45°, which took 80 s and 20 s. The turn speed in °/s is taken to be linear in the rudder angle",
    "   and, to a first approximation, proportional to the ship's speed (the radius of the circle staying",
    "   about the same, which holds at least for small rudder angles). That gives",
    "   BoatTurnSpeed[°/s] = Speed[m/s] * RudderAngle° * C",
    "   where C is the measured turn speed divided by the product of the speed and the rudder angle of",
    "   the measurement; fed with the measured values, the equation gives back the measured turn speed.",
    "   For the measured boat C is 0.26 [1/m].",
    "2. The turning forces on the hydrofoils grow with the square of the speed of the medium they move",
    "   through, and the equations of the turning speeds take this into account.",
    "",
    "",
    "Used mathematics:",
    "",
    "Wind vane:",
    "MaxVaneRotation° = arctan( tan(SetCourse - Course)  /sin(VaneTilt° + Heel° * sin(Course°)) )",
    "VaneAttackAngle° = MaxVaneRotation - CurrentVaneRotation",
    "VaneTurningSpeed[°/s] = sin(VaneAttackAngle) * sqr(WindSpeed) * TimeConstant[°/m]",
    "",
    "Servo Oar (Murray Linkage):",
    "ServoOarRotation° =  arcsin (VaneToServoTransmission * (VaneRotation° - ServoPendulumPosition°))",
    "ServoAttackAngle° = ServoOarRotation° //...with boat turning neglected",
    "PendulumSpeed[°/s] = sin(ServoAttackAngle) * sqr(BoatSpeed[m/s]) * timeConstant[1/m]",
    "",
    "Rudder + Boat",
    "RudderRotation° = ServoPendulumPosition° * ServoToRudderTransmission",
    "SteadyStateBoatTurningSpeed °/s  = BoatSpeed[m/s] * RudderRotation° * C [1/m]",
    "CourseChangeSpeed °/s =  CourseChangeSpeed °/s  + (SteadyStateBoatTurningSpeed °/s  - CourseChangeSpeed °/s   )* Timeconstant ",
    "",
    "In the last equation the time constant is fixed at 0.4 s.",
};

}  // namespace

// The span takes its length from the array's type, so no count has to be kept beside the table. It
// owns nothing, yet it does not dangle: the table and the literals its views point to live as long
// as the program.
std::span<const std::string_view> AboutText() { return kAboutLines; }

// Works in two passes, first the length and then the text, so that the appends need not
// reallocate. Each call builds a new string, which the caller owns.
std::string AboutTextJoined() {
  std::size_t size = 0;
  // Lengths are in bytes, not characters: a degree sign counts as two in UTF-8. The 1 is for the
  // line feed, and since the last line gets none, the sum is one more than needed: lines of 2, 0
  // and 1 bytes reserve 6 and fill 5.
  for (std::string_view line : kAboutLines) size += line.size() + 1;
  std::string text;
  text.reserve(size);
  for (std::size_t i = 0; i < std::size(kAboutLines); ++i) {
    // Put before each line but the first, so the text does not end in a line feed. An empty line
    // still gets its own, which keeps the gap between paragraphs.
    if (i > 0) text += '\n';
    text += kAboutLines[i];
  }
  return text;
}
