#pragma once
// The roff of the manual pages: the parts that come from vanesim-cli's help table, and the
// filling of a page's template. Everything else on a page is written by hand in its template.

#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli_help.h"

// The words of a synopsis that stand for something the user fills in: those with an upper-case
// letter ("NAME", "WxH"), in order of appearance, each once.
std::vector<std::string> Placeholders(std::string_view synopsis);

// A synopsis with its literal words in bold and its placeholders in italics.
std::string RoffSynopsis(std::string_view synopsis);

// One line of prose as roff: `...` in bold, the given placeholders in italics wherever they
// stand as whole words, dashes that begin a word as minus signs, backslashes and characters
// beyond ASCII escaped, each sentence on a line of its own. Throws std::invalid_argument for an
// unclosed ` or text that is not UTF-8.
std::string RoffText(std::string_view text, std::span<const std::string> placeholders);

// The SYNOPSIS lines: the program in bold followed by each form, one form a line.
std::string RoffUsage(std::string_view program, std::span<const std::string_view> forms);

// A tagged paragraph (.TP) per entry: the synopsis, then its manual paragraph.
std::string RoffEntries(std::span<const THelpEntry> entries);

// A tagged paragraph per exit status.
std::string RoffExitStatuses(std::span<const TExitStatus> statuses);

// Lines shown as they are (an example script, between .nf and .fi): every character stands
// for itself, dashes are minus signs. Ends in a newline.
std::string RoffVerbatim(std::string_view text);

// A page from its template: "@WORD@" within a line takes values[WORD]; a line that is only
// "@WORD@" takes blocks[WORD], which ends in a newline. Throws std::invalid_argument for a
// WORD in neither, so a misspelt marker cannot reach a page.
std::string FillManTemplate(std::string_view page, const std::map<std::string, std::string>& values,
                            const std::map<std::string, std::string>& blocks);
