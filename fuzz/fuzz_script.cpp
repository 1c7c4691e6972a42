// libFuzzer target: any text run as a script must end in output, an error line or a script
// error, never in a crash, a sanitizer report or a hang. Lines that would write files are
// skipped and repetition counts are capped, so a run stays short and touches no file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "script_errors.h"
#include "form1.h"
#include "script_output.h"
#include "script_parser.h"
#include "script_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);

  TNullOutput sink;
  TScriptOptions options;
  options.ChartWidth = 16;  // a small chart, so that the history wraps often
  options.ChartHeight = 16;
  TForm1 form;
  TScriptRunner runner(form, options, sink);
  try {
    while (!text.empty()) {
      const size_t end = text.find('\n');
      const std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      TParseResult parsed = ParseScriptLine(line);
      if (!parsed.Ok()) break;
      TScriptCommand& command = parsed.Command;
      if (command.Kind == TCommandKind::Record || command.Kind == TCommandKind::Paint) continue;
      if (command.Count > 50) command.Count = 50;
      runner.Run(command);
    }
    runner.Finish();
  } catch (const TScriptError&) {
    // A script error ends the run, as in the program.
  }
  return 0;
}
