#include "cli_options.h"

#include "script_parser.h"

namespace {

// "WxH" with both sides plain decimals in 1..kMaxChartSide.
bool ParseChartSize(std::string_view text, int& width, int& height) {
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  auto w = ParsePositiveCount(text.substr(0, x), kMaxChartSide);
  auto h = ParsePositiveCount(text.substr(x + 1), kMaxChartSide);
  if (!w || !h) return false;
  width = static_cast<int>(*w);
  height = static_cast<int>(*h);
  return true;
}

}  // namespace

TCliParse ParseCommandLine(const std::vector<std::string_view>& args) {
  TCliParse r;
  TCliOptions& o = r.Options;
  bool haveScript = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string_view a = args[i];
    if (a == "--help" || a == "-h") {
      o.Action = TCliAction::Help;
      return r;
    }
    if (a == "--version") {
      o.Action = TCliAction::Version;
      return r;
    }
    if (a == "--peak-memory") {
      o.ReportPeakMemory = true;
    } else if (a == "--chart" || a.starts_with("--chart=")) {
      std::string_view value;
      if (a == "--chart") {
        if (i + 1 == args.size()) {
          r.Error = "--chart needs a size WxH or none";
          return r;
        }
        value = args[++i];
      } else {
        value = a.substr(8);
      }
      if (value == "none") {
        o.Paints = false;
        o.ChartWidth = kDefaultChartWidth;
        o.ChartHeight = kDefaultChartHeight;
      } else if (ParseChartSize(value, o.ChartWidth, o.ChartHeight)) {
        o.Paints = true;
      } else {
        r.Error = "bad chart size \"" + std::string(value) + "\" (WxH, each from 1 to " +
                  std::to_string(kMaxChartSide) + ", or none)";
        return r;
      }
    } else if (a.size() > 1 && a.front() == '-') {
      r.Error = "unknown option \"" + std::string(a) + "\"";
      return r;
    } else if (haveScript) {
      r.Error = "only one script can be run";
      return r;
    } else {
      o.Script = a;
      haveScript = true;
    }
  }
  return r;
}

std::string UsageText() {
  return "Usage: vanesim-cli [--chart WxH | --chart none] [SCRIPT]\n"
         "       vanesim-cli --help | --version\n"
         "\n"
         "Runs a script of user actions on the wind vane simulation and prints what the\n"
         "window would show. SCRIPT is a file of commands; without it, or with -, the\n"
         "commands are read from standard input.\n"
         "\n"
         "  --chart WxH   paint the chart at W by H pixels after every action that asks\n"
         "                for a repaint, so the history wraps as on screen\n"
         "                (default 1236x395)\n"
         "  --chart none  never paint, as with the window minimized\n"
         "  --help        print this text\n"
         "  --version     print the version\n"
         "\n"
         "Commands, one a line (blank lines and lines starting with # are skipped):\n"
         "  type NAME TEXT        put TEXT, verbatim, into the numeric field NAME\n"
         "  click NAME            click a button, check box or radio button\n"
         "  key NAME CODE [shift] [ctrl] [alt]\n"
         "                        press the key with virtual-key code CODE in NAME\n"
         "  step [N]              N clicks on Button1 (default 1)\n"
         "  tick [N]              N ticks of the timer, each while it runs\n"
         "  print [NAME ...]      NAME=TEXT for each control (all without names)\n"
         "  state                 the window's state fields, seed and sample count\n"
         "  samples               the sample history as CSV\n"
         "  record FILE           append every new sample to FILE as CSV\n"
         "  record off            stop recording\n"
         "  paint FILE            paint the chart into FILE as SVG\n"
         "  echo TEXT             print TEXT\n"
         "\n"
         "Exit status: 0 done, 1 a file could not be read or written, 2 a usage or\n"
         "script error.\n";
}
