#pragma once
// The fixed text of the About window: what the simulation is for, what it leaves out, what its
// time constants mean, how the boat's turn is modelled, and the equations of the steering chain.
// Qt-free so that the CLI and the tests read the very lines the window shows.

#include <span>
#include <string>
#include <string_view>

// The lines in display order, UTF-8 (degree sign U+00B0), without line ends; empty lines
// separate the paragraphs.
std::span<const std::string_view> AboutText();

// The lines joined by "\n", as the memo loads them; no line end after the last line.
std::string AboutTextJoined();
