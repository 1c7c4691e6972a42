/*
 * Reads the top of a response file into a TResponseFile and checks it as it goes.
 * ParseResponseFile gives the text to ParseLines with TParser as the handler; FLines splits each
 * line into words, and Line passes them to the method for their keyword. Problems leave through
 * Fail as a TLineError, so the handlers have no error returns. The InputLine, OutputLine,
 * FrequenciesLine and PeriodsLine fields double as "already seen" flags, 0 meaning not yet, and
 * Finish uses them to find what is missing. ResponseOutputs is the one table of outputs behind
 * parsing, messages and Measured.
 */
#include "response_file.h"

#include <algorithm>
#include <cmath>

#include "name_suggestions.h"
#include "number_text.h"
#include "panel_table.h"
#include "portable_math.h"
#include "sample_columns.h"
#include "script_words.h"

namespace {

// Since it never returns, code after a failed check can rely on the checked value, as Input does
// when it dereferences field.
[[noreturn]] void Fail(int line, std::string what) { throw TLineError{line, std::move(what)}; }

std::string Names(const std::vector<TResponseOutput>& outputs) {
  std::string names;
  for (const TResponseOutput& o : outputs) names += (names.empty() ? "" : ", ") + o.Name;
  return names;
}

// "0.01" for a field of 3 decimals and kMinAmplitudeUnits 10.
double SmallestAmplitude(const TFieldSpec& field) { return kMinAmplitudeUnits * std::pow(10.0, -field.DecimalDgits); }

// Writes straight into the caller's file, which must outlive the parser. A failure can come after
// some fields are already filled.
class TParser {
 public:
  explicit TParser(TResponseFile& file)
      : FFile(file), FLines({"input", "output", "frequencies", "periods"}, FFile.Setup.Script) {}

  void Line(int number, std::string_view line) {
    const std::vector<std::string_view> words = FLines.Take(number, line);
    // Nothing here for the top of the file to handle.
    if (words.empty()) return;
    // These words must match the list given to FLines in the constructor: one added there without
    // a branch here would be silently ignored.
    if (words[0] == "input") return Input(number, words);
    if (words[0] == "output") return Output(number, words);
    if (words[0] == "frequencies") return Frequencies(number, words);
    if (words[0] == "periods") return Periods(number, words);
  }

  void Finish(int lastLine) {
    const int at = std::max(lastLine, 1);
    if (FFile.InputLine == 0) Fail(at, "no \"input NAME AMPLITUDE\" line");
    if (FFile.OutputLine == 0) Fail(at, "no \"output COLUMN ...\" line");
    if (FFile.FrequenciesLine == 0) Fail(at, "no \"frequencies\" line");
    // Each frequency is a run of the script: the check that no two runs write one file (a
    // `record` or `paint` without "{run}") counts them.
    FFile.Setup.RunCount = FFile.Frequencies.size();
  }

 private:
  void Input(int line, const std::vector<std::string_view>& w) {
    if (FFile.InputLine != 0)
      Fail(line, "a second \"input\" line (the first is line " + std::to_string(FFile.InputLine) + ")");
    if (w.size() != 3) Fail(line, "\"input\" needs a numeric field and an amplitude");
    // The field decides the smallest amplitude, so it is looked up before the amplitude is read.
    const TFieldSpec* field = RowByName(PanelFields(), w[1]);
    if (!field) {
      std::vector<std::string_view> names;
      for (const TFieldSpec& row : PanelFields()) names.emplace_back(row.Name);
      const std::string suggestion = DidYouMean(w[1], names);
      Fail(line, "unknown numeric field " + Quoted(w[1]) + (suggestion.empty() ? "" : " (" + suggestion + ")"));
    }
    const double amplitude = Number(line, w[2]);
    // Written as a negation so that NaN would be refused too.
    if (!(amplitude > 0)) Fail(line, "the amplitude must lie above 0");
    // A field with 2 decimals needs at least 10 x 0.01 = 0.1.
    const double least = SmallestAmplitude(*field);
    if (amplitude < least) {
      Fail(line, "the amplitude " + std::string(w[2]) + " is too small for " + field->Name + ", which shows " +
                     std::to_string(field->DecimalDgits) + " decimals: at least " + FieldValueText(least));
    }
    FFile.InputName = field->Name;
    FFile.Input = field;
    FFile.Amplitude = amplitude;
    FFile.InputLine = line;
  }

  // Unlike the other keywords, "output" may come on several lines, which add up. The duplicate
  // check runs over everything collected so far, so "output Course" followed by "output Heel
  // Course" fails on the second line.
  void Output(int line, const std::vector<std::string_view>& w) {
    if (w.size() < 2) Fail(line, "\"output\" needs one or more of " + Names(ResponseOutputs()));
    for (size_t i = 1; i < w.size(); ++i) {
      const TResponseOutput* output = FindResponseOutput(w[i]);
      if (!output) Fail(line, "unknown output " + Quoted(w[i]) + " (one of " + Names(ResponseOutputs()) + ")");
      for (const TResponseOutput& other : FFile.Outputs) {
        if (other.Name == output->Name) Fail(line, output->Name + " is an output already");
      }
      FFile.Outputs.push_back(*output);
    }
    // Later output lines leave the first one's number in place.
    if (FFile.OutputLine == 0) FFile.OutputLine = line;
  }

  void Frequencies(int line, const std::vector<std::string_view>& w) {
    if (FFile.FrequenciesLine != 0) {
      Fail(line, "a second \"frequencies\" line (the first is line " + std::to_string(FFile.FrequenciesLine) + ")");
    }
    std::vector<double>& f = FFile.Frequencies;
    if (w.size() >= 2 && w[1] == "log") {
      if (w.size() != 5) Fail(line, "\"frequencies log\" needs a first frequency, a last one and a count");
      // The ends may come in either order, as the list is sorted below.
      const double a = Frequency(line, w[2]), b = Frequency(line, w[3]);
      if (a == b) Fail(line, "\"frequencies log\" needs two different frequencies");
      uint64_t n = 0;
      // The lower limit of 2 also keeps LogSpaced from dividing by n - 1 = 0.
      if (!ReadWholeNumber(w[4], kMaxResponseFrequencies, n) || n < 2) {
        Fail(line, "bad count " + Quoted(w[4]) + " (a whole number from 2 to " +
                       std::to_string(kMaxResponseFrequencies) + ")");
      }
      LogSpaced(a, b, n, f);
    } else {
      if (w.size() < 2) Fail(line, "\"frequencies\" needs frequencies in Hz, or log F1 F2 N");
      if (w.size() - 1 > kMaxResponseFrequencies) {
        Fail(line, "more than " + std::to_string(kMaxResponseFrequencies) + " frequencies");
      }
      for (size_t i = 1; i < w.size(); ++i) f.push_back(Frequency(line, w[i]));
    }
    // Sorting gives the rows their order and brings equal values together, so comparing neighbours
    // finds every duplicate: "5 1 5" becomes 1 5 5 and is refused.
    std::sort(f.begin(), f.end());
    const auto twice = std::adjacent_find(f.begin(), f.end());
    if (twice != f.end()) Fail(line, "the frequency " + FieldValueText(*twice) + " comes twice");
    FFile.FrequenciesLine = line;
  }

  void Periods(int line, const std::vector<std::string_view>& w) {
    if (FFile.PeriodsLine != 0) {
      Fail(line, "a second \"periods\" line (the first is line " + std::to_string(FFile.PeriodsLine) + ")");
    }
    if (w.size() < 2 || w.size() > 3) Fail(line, "\"periods\" needs MEASURE and optionally SETTLE");
    uint64_t measure = 0;
    // ReadWholeNumber is given the upper limit; the lower one is tested here.
    if (!ReadWholeNumber(w[1], kMaxFixedPeriods, measure) || measure < kMinMeasurePeriods) {
      Fail(line, "bad number of periods to measure " + Quoted(w[1]) + " (a whole number from " +
                     std::to_string(kMinMeasurePeriods) + " to " + std::to_string(kMaxFixedPeriods) + ")");
    }
    FFile.Measure = static_cast<int>(measure);
    if (w.size() == 3) {
      uint64_t settle = 0;
      if (!ReadWholeNumber(w[2], kMaxFixedPeriods, settle)) {
        Fail(line, "bad number of periods to settle " + Quoted(w[2]) + " (a whole number from 0 to " +
                       std::to_string(kMaxFixedPeriods) + ")");
      }
      // An explicit 0 is stored as a value and differs from leaving SETTLE out, which keeps the
      // optional empty and the settling adaptive.
      FFile.Settle = static_cast<int>(settle);
    }
    FFile.PeriodsLine = line;
  }

  static double Number(int line, std::string_view word) {
    double value = 0;
    if (!ReadFieldNumber(word, value)) Fail(line, "bad number " + Quoted(word));
    return value;
  }

  static double Frequency(int line, std::string_view word) {
    const double f = Number(line, word);
    if (!(f > 0)) Fail(line, "the frequency " + std::string(word) + " must lie above 0");
    return f;
  }

  // n frequencies geometrically from a to b, the ends as written, those between rounded to the
  // shortest decimal within half a percent (and within a quarter of the step to a neighbour),
  // so that the rows read easily and the frequency written is the one used.
  static void LogSpaced(double a, double b, uint64_t n, std::vector<double>& f) {
    // Works on logarithms, where the steps are equal. The absolute difference makes ratio at least
    // 1 even when a is above b; the interpolation below keeps the sign and so runs downwards.
    const Extended la = PortableLn(a), lb = PortableLn(b);
    const Extended ratio = PortableExp(std::fabs(lb - la) / static_cast<Extended>(n - 1));
    // From 0.01 to 1 with n = 3 the ratio is 10 and the half percent applies. From 1 to 1.01 the
    // ratio is about 1.005, so the slack shrinks to about 0.00125. Two neighbours each moving a
    // quarter of a step at most cannot meet or change places.
    const double slack = static_cast<double>(std::min<Extended>(0.005L, (ratio - 1) / 4));
    for (uint64_t k = 0; k < n; ++k) {
      // The ends skip the logarithm and its inverse, which could alter their last digits.
      if (k == 0) {
        f.push_back(a);
      } else if (k == n - 1) {
        f.push_back(b);
      } else {
        const double exact =
            static_cast<double>(PortableExp(la + (lb - la) * static_cast<Extended>(k) / static_cast<Extended>(n - 1)));
        f.push_back(ShortDecimalNear(exact, exact * slack));
      }
    }
  }

  // Has to be declared before FLines: members are initialised in order of declaration, and FLines
  // is built from FFile.Setup.Script.
  TResponseFile& FFile;
  TTopAndScript FLines;
};

}  // namespace

// Built once on first use and not changed afterwards, so pointers from FindResponseOutput stay
// valid for the rest of the program.
const std::vector<TResponseOutput>& ResponseOutputs() {
  static const std::vector<TResponseOutput> outputs = [] {
    std::vector<TResponseOutput> list;
    for (std::string_view name : {"Course", "RudderRot", "ServoRot", "VaneRot", "Heel"}) {
      // The sample column supplies the name of the panel field to read. A name without a matching
      // column would be left out of the list.
      for (const TSampleColumn& column : kSampleColumns) {
        if (column.Name == name)
          list.push_back({std::string(name), RowByName(PanelFields(), column.PanelField), false});
      }
    }
    // The course error has no column of its own here: it reads EdCourse, and the flag marks it as
    // a difference.
    list.push_back({std::string(kCourseErrorOutput), RowByName(PanelFields(), "EdCourse"), true});
    return list;
  }();
  return outputs;
}

// The match is exact, including case; null means that there is no such output.
const TResponseOutput* FindResponseOutput(std::string_view name) {
  for (const TResponseOutput& output : ResponseOutputs()) {
    if (output.Name == name) return &output;
  }
  return nullptr;
}

// For Course and Heel, RudderIndex gives 2, which equals the size, and the rudder is appended at
// exactly that index. The lookup is dereferenced unchecked, so kRudderOutput has to stay in the
// table of outputs.
std::vector<TResponseOutput> TResponseFile::Measured() const {
  std::vector<TResponseOutput> measured = Outputs;
  if (RudderIndex() == measured.size()) measured.push_back(*FindResponseOutput(kRudderOutput));
  return measured;
}

// Returning the size when the rudder is not listed is no error value: it is the place Measured
// gives it. Both methods must keep to this together.
size_t TResponseFile::RudderIndex() const {
  for (size_t j = 0; j < Outputs.size(); ++j) {
    if (Outputs[j].Name == kRudderOutput) return j;
  }
  return Outputs.size();
}

bool ParseResponseFile(std::string_view text, TResponseFile& file, TStudyError& error) {
  return ParseLines<TParser>(text, file, error);
}
