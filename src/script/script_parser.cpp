/*
 * Turns one line of script text into a TScriptCommand, or into a message saying why it does not
 * parse. ParseScriptLine takes off the first word and either fills the command itself or hands the
 * remaining text to a helper for that word. Each route ends in Done or Fail, so a bad line comes
 * back as a result and is not thrown here; CheckScriptLine makes the exception of it. No state is
 * kept between lines, and whether a named control exists is not looked at.
 */
#include "script_parser.h"

#include <vector>

#include "name_suggestions.h"
#include "number_text.h"
#include "random_generator.h"
#include "script_words.h"

namespace {

TParseResult Fail(std::string error) {
  TParseResult r;
  r.Error = std::move(error);
  return r;
}

TParseResult Done(TScriptCommand command) {
  TParseResult r;
  r.Command = std::move(command);
  return r;
}

// Without a number the command keeps the default Count of 1, so "step" means "step 1"; "step 20"
// gives 20, while "step 0" and "step 2 3" fail.
TParseResult ParseRepeated(TCommandKind kind, std::string_view command, std::string_view rest) {
  std::vector<std::string_view> args = Words(rest);
  TScriptCommand c;
  c.Kind = kind;
  if (args.size() > 1) return Fail(Quoted(command) + " takes at most one number of repetitions");
  if (args.size() == 1) {
    std::optional<uint64_t> n = ParsePositiveCount(args[0], kMaxRepetitions);
    if (!n) {
      return Fail("bad number of repetitions " + Quoted(args[0]) + " (a whole number from 1 to " +
                  std::to_string(kMaxRepetitions) + ")");
    }
    c.Count = *n;
  }
  return Done(std::move(c));
}

TParseResult ParseKey(std::string_view rest) {
  std::vector<std::string_view> args = Words(rest);
  if (args.empty()) return Fail("\"key\" needs a field name and a key code");
  if (args.size() < 2) return Fail("\"key\" needs a key code after the field name");
  TScriptCommand c;
  c.Kind = TCommandKind::Key;
  c.Name = args[0];
  // ParsePositiveCount refuses 0, which is a valid key code, so the exact text "0" is let through
  // first. Another spelling such as "00" is still refused.
  std::optional<uint64_t> code = args[1] == "0" ? std::optional<uint64_t>(0) : ParsePositiveCount(args[1], 65535);
  if (!code) return Fail("bad key code " + Quoted(args[1]) + " (a whole number from 0 to 65535)");
  c.KeyCode = static_cast<uint16_t>(*code);
  // Modifiers may come in any order, and repeating one changes nothing.
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "shift") {
      c.Shift = true;
    } else if (args[i] == "ctrl") {
      c.Ctrl = true;
    } else if (args[i] == "alt") {
      c.Alt = true;
    } else {
      return Fail("unknown modifier " + Quoted(args[i]) + " (shift, ctrl or alt)");
    }
  }
  return Done(std::move(c));
}

// "set NAME 0|1": whether NAME is a switch, and one that takes the state, is the runner's to say.
TParseResult ParseSet(std::string_view rest) {
  std::vector<std::string_view> args = Words(rest);
  if (args.empty()) return Fail("\"set\" needs a check box or radio button and 0 or 1");
  if (args.size() < 2) return Fail("\"set\" needs 0 or 1 after the name");
  if (args.size() > 2) return Fail("\"set\" takes one name and one state");
  if (args[1] != "0" && args[1] != "1") return Fail("bad state " + Quoted(args[1]) + " (0 or 1)");
  TScriptCommand c;
  c.Kind = TCommandKind::Set;
  c.Name = args[0];
  c.Checked = args[1] == "1";
  return Done(std::move(c));
}

// "measure [from T] [to T] [band B] [deadband D]": numbers as a numeric field reads them (a
// decimal comma is fine), every setting at most once; the others keep their defaults.
TParseResult ParseMeasure(std::string_view rest) {
  std::vector<std::string_view> args = Words(rest);
  TScriptCommand c;
  c.Kind = TCommandKind::Measure;
  struct TSetting {
    std::string_view Word;
    Extended TMetricSettings::*Member;
    bool Given;
  };
  // The table is built anew for each line, so Given starts out false and catches a repeat within
  // that line only. A further setting needs a row here and its word in the message below.
  TSetting settings[] = {{"from", &TMetricSettings::From, false},
                         {"to", &TMetricSettings::To, false},
                         {"band", &TMetricSettings::Band, false},
                         {"deadband", &TMetricSettings::DeadBand, false}};
  // Arguments are taken in pairs, a word and its number: "from 2 band 0,5" reads From at i = 0 and
  // Band at i = 2.
  for (size_t i = 0; i < args.size(); i += 2) {
    TSetting* setting = nullptr;
    for (TSetting& s : settings) {
      if (args[i] == s.Word) setting = &s;
    }
    if (!setting) return Fail("unknown setting " + Quoted(args[i]) + " (from, to, band or deadband)");
    if (setting->Given) return Fail(Quoted(args[i]) + " is given twice");
    // This must come before args[i + 1] is read: with an odd number of arguments the last word has
    // nothing after it, as in "from 2 to".
    if (i + 1 == args.size()) return Fail(Quoted(args[i]) + " needs a number");
    double value = 0;
    if (!ReadFieldNumber(args[i + 1], value)) {
      return Fail("bad number " + Quoted(args[i + 1]) + " after " + Quoted(args[i]));
    }
    c.Measure.*setting->Member = value;
    setting->Given = true;
  }
  // The settings are checked only once all are read, because they may come in any order and those
  // left out take part with their defaults.
  if (const std::string wrong = CheckMetricSettings(c.Measure); !wrong.empty()) return Fail(wrong);
  return Done(std::move(c));
}

TParseResult ParseSeed(std::string_view rest) {
  std::vector<std::string_view> args = Words(rest);
  if (args.size() != 1) return Fail("\"seed\" needs one number");
  uint64_t seed = 0;
  // Calls ReadWholeNumber directly, since 0 is a valid seed and ParsePositiveCount would refuse
  // it.
  if (!ReadWholeNumber(args[0], kMaxSeed, seed)) {
    return Fail("bad seed " + Quoted(args[0]) + " (a whole number from 0 to " + std::to_string(kMaxSeed) + ")");
  }
  TScriptCommand c;
  c.Kind = TCommandKind::Seed;
  c.Seed = static_cast<uint32_t>(seed);
  return Done(std::move(c));
}

}  // namespace

// Gives nullopt alike for text that is no whole number, a number above max, and 0; the caller
// words the message.
std::optional<uint64_t> ParsePositiveCount(std::string_view text, uint64_t max) {
  uint64_t n = 0;
  if (!ReadWholeNumber(text, max, n) || n == 0) return std::nullopt;
  return n;
}

TParseResult ParseScriptLine(std::string_view line) {
  // Only one carriage return is dropped, so a line ending in two keeps one as part of its text.
  // PanelScript relies on this when it doubles a final one.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  std::string_view rest = line;
  std::string_view command = NextWord(rest);
  // Only a first word that starts with '#' makes a comment; in "type NAME #5" the '#' belongs to
  // the text.
  if (command.empty() || command.front() == '#') return Done({});

  TScriptCommand c;
  if (command == "type") {
    c.Kind = TCommandKind::Type;
    // NextWord moves rest past the name, so it has to run before the text is taken from what
    // remains. An empty text is no error: it empties the field.
    c.Name = NextWord(rest);
    if (c.Name.empty()) return Fail("\"type\" needs a field name");
    c.Text = TextAfterOneBlank(rest);
    return Done(std::move(c));
  }
  if (command == "echo") {
    c.Kind = TCommandKind::Echo;
    c.Text = TextAfterOneBlank(rest);
    return Done(std::move(c));
  }
  if (command == "record" || command == "paint") {
    const bool record = command == "record";
    // File names are taken without the blanks around them, so a stray trailing blank does not
    // create a second file.
    std::string_view file = TrimBlanks(rest);
    if (file.empty()) {
      return Fail(record ? "\"record\" needs a file name or off" : "\"paint\" needs a file name");
    }
    // Compares everything after "record", so only "record off" alone ends recording; "record off
    // append" continues a file named off.
    if (record && file == "off") {
      c.Kind = TCommandKind::RecordOff;
    } else {
      c.Kind = record ? TCommandKind::Record : TCommandKind::Paint;
      // "record FILE append": the last word, after a blank, continues FILE instead of starting
      // it afresh ("record append" alone records into a file named append).
      const size_t blank = file.find_last_of(" \t");
      if (record && blank != std::string_view::npos && file.substr(blank + 1) == "append") {
        c.Append = true;
        file = TrimBlanks(file.substr(0, blank));
      }
      c.Text = file;
    }
    return Done(std::move(c));
  }
  if (command == "click") {
    std::vector<std::string_view> args = Words(rest);
    if (args.empty()) return Fail("\"click\" needs a control name");
    if (args.size() > 1) return Fail("\"click\" takes one control name");
    c.Kind = TCommandKind::Click;
    c.Name = args[0];
    return Done(std::move(c));
  }
  if (command == "key") return ParseKey(rest);
  if (command == "set") return ParseSet(rest);
  if (command == "step") return ParseRepeated(TCommandKind::Step, command, rest);
  if (command == "tick") return ParseRepeated(TCommandKind::Tick, command, rest);
  if (command == "print") {
    c.Kind = TCommandKind::Print;
    // The words are views into the caller's line; emplace_back copies them into strings, so the
    // command can outlive it.
    for (std::string_view w : Words(rest)) c.Names.emplace_back(w);
    return Done(std::move(c));
  }
  if (command == "state" || command == "samples" || command == "metrics") {
    if (!Words(rest).empty()) return Fail(Quoted(command) + " takes no arguments");
    c.Kind = command == "state"     ? TCommandKind::State
             : command == "samples" ? TCommandKind::Samples
                                    : TCommandKind::Metrics;
    return Done(std::move(c));
  }
  if (command == "measure") return ParseMeasure(rest);
  if (command == "seed") return ParseSeed(rest);
  // Serves only the suggestion, so it must be kept in step with the branches above: a command left
  // out here still parses but is never proposed. For "stpe" the nearest entry is "step", one swap
  // away. When several are equally near, the order here decides which are named first.
  static constexpr std::string_view kCommands[] = {"type",  "click", "set",     "key",     "step",
                                                   "tick",  "print", "state",   "samples", "record",
                                                   "paint", "echo",  "measure", "metrics", "seed"};
  const std::string suggestion = DidYouMean(command, kCommands);
  return Fail("unknown command " + Quoted(command) + (suggestion.empty() ? "" : " (" + suggestion + ")"));
}
