// `vanesim-cli study FILE --plot` and `--traces`, run in-process: every picture is a well-formed
// SVG document (read back with expat) of the pictures' size with the titles it should have, the
// CSV beside it is the CSV of a study without pictures, and the plot of merged parts and of a
// resumed study is the plot of one uninterrupted process, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "study_command.h"
#include "svg_document.h"

namespace {

// Small study files are written to a folder under the test's temporary directory, the study
// command is run on them within this process, and the CSV and SVG files it leaves are read back.
// Pictures are judged by their size and by the texts they contain, while outputs that should be
// equal are compared as whole files. The tests share the one folder and stay apart by using
// different file names, so a new test needs names of its own. A study must have returned 0 before
// its outputs are read.
std::string Folder() {
  const std::string folder = ::testing::TempDir() + "study_pictures_test/";
  std::filesystem::create_directories(folder);
  return folder;
}

// Binary mode keeps "\n" as one byte on every platform, which the comparisons of whole files rely
// on. The stream is a temporary, so the file is closed before the path is returned and a study can
// read it at once. An earlier file of that name is replaced.
std::string Write(const std::string& name, const std::string& text) {
  const std::string path = Folder() + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// A file that cannot be opened gives an empty string and no error, which is why callers first
// assert that the study succeeded.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The views in args point into words, which is taken by value and so lives until the command has
// returned.
int Study(std::vector<std::string> words) {
  std::vector<std::string_view> args(words.begin(), words.end());
  return RunStudyCommand(args);
}

// The character data of every text element.
std::set<std::string> TextsOf(const TSvgDocument& svg) {
  std::set<std::string> texts;
  for (const TSvgElement& text : svg.Named("text")) texts.insert(text.Text);
  return texts;
}

// The texts listed must be among those drawn, each matching a whole text element; further texts
// are allowed. The checks are EXPECTs, so one bad picture reports everything that is wrong with
// it.
void ExpectPicture(const std::string& path, const std::vector<std::string>& texts) {
  const TSvgDocument svg = ParseSvg(Read(path));
  EXPECT_TRUE(svg.WellFormed) << path << ": " << svg.Error;
  const TSvgElement root = svg.Root();
  EXPECT_EQ(root.Name, "svg");
  EXPECT_EQ(root.Attr("width"), "1000");
  EXPECT_EQ(root.Attr("height"), "640");
  const std::set<std::string> drawn = TextsOf(svg);
  for (const std::string& text : texts) EXPECT_TRUE(drawn.contains(text)) << path << " has no text " << text;
}

// Two values times three make six runs. The logarithmic axis has equal ratios between its values,
// so the middle one of 2 to 4 is 2 times the square root of 2, the "2.828" looked for in the
// picture.
constexpr const char* kGrid =
    "vary EdTcTrnChange 0,26 2\n"
    "vary EdSpeed log 2 4 3\n"
    "click CbWave\n"
    "step 120\n";

TEST(StudyPictures, EveryKindIsAWellFormedSvgWithItsTitles) {
  // Options must start with --plot and its file, because the loop takes Options[1] as the picture
  // to check.
  const struct {
    const char* Name;
    const char* Study;
    std::vector<std::string> Options;
    std::vector<std::string> Texts;
  } rows[] = {
      {"grid.study", kGrid, {"--plot", "grid.svg"}, {"grid.study: rms_error", "rms_error [deg]", "2.828"}},
      {"line.study",
       "vary EdVSturnTrm 0,5 1 20\nstep 40\n",
       {"--plot", "line.svg", "--metric", "max_error"},
       {"line.study: max_error", "max_error [deg]", "VtoSturnTrm (EdVSturnTrm)", "fault"}},
      {"seeds.study",
       "vary Seed range 1 3 3\nvary EdSpeed 2 4\nclick CbWave\nstep 40\n",
       {"--plot", "seeds.svg", "--metric", "in_band"},
       {"seeds.study: in_band, mean over 3 seeds", "mean over the 3 seeds"}},
      {"oat.study",
       "vary EdSpeed\nvary EdTcVRot\ncombine oat 20\nclick CbWave\nstep 40\n",
       {"--plot", "oat.svg"},
       {"oat.study: rms_error", "EdSpeed (2.4 .. 3.6)", "EdTcVRot (2.4 .. 3.6)"}},
      {"panels.study",
       "vary EdSpeed 2 4\nvary EdTcVRot 2 3\nvary Vane USU USD\nstep 40\n",
       {"--plot", "panels.svg", "--traces", "panels-traces.svg", "--column", "RudderRot"},
       {"panels.study: rms_error, each point the mean over the other axes", "Vane type (Vane)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Name);
    // This run asks for two workers and the plain one below names no number, so the CSV must not
    // depend on that setting either.
    std::vector<std::string> words = {Write(row.Name, row.Study), "-o", Folder() + row.Name + ".csv", "-j", "2"};
    for (const std::string& option : row.Options) {
      // Only words ending in ".svg" are put into the folder; option names, metrics and columns
      // pass unchanged.
      words.push_back(option.ends_with(".svg") ? Folder() + option : option);
    }
    ASSERT_EQ(Study(words), 0);
    ExpectPicture(Folder() + row.Options[1], row.Texts);
    // The CSV is that of the same study without pictures.
    ASSERT_EQ(Study({Folder() + row.Name, "-o", Folder() + row.Name + ".plain.csv"}), 0);
    EXPECT_EQ(Read(Folder() + row.Name + ".csv"), Read(Folder() + row.Name + ".plain.csv"));
  }
  // The default traces: the first runs, here all eight, RudderRot against time.
  ExpectPicture(Folder() + "panels-traces.svg",
                {"panels.study: RudderRot against time", "RudderRot [\xC2\xB0]",
                 "run 0: EdSpeed=2, EdTcVRot=2, Vane=USU", "run 7: EdSpeed=4, EdTcVRot=3, Vane=USD", "time [s]"});
}

TEST(StudyPictures, TheTracesOfTheRunsAskedForAgainstABaseline) {
  const std::string study = Write("step.study", "vary EdTcVRot 1 2 3 5 8\nstep 30\ntype EdSetCourse 100\nstep 100\n");
  const std::string svg = Folder() + "step-traces.svg";
  // Runs are numbered from 0 in the order of the values, so run 4 is EdTcVRot=8. The baseline, run
  // 2, is not in the list "4,0" but must be drawn as well.
  ASSERT_EQ(Study({study, "-o", Folder() + "step.csv", "--traces", svg, "--runs", "4,0", "--baseline", "2"}), 0);
  ExpectPicture(svg, {"step.study: course error e, difference to run 2", "run 0: EdTcVRot=1",
                      "run 2: EdTcVRot=3 (baseline)", "run 4: EdTcVRot=8"});
  EXPECT_FALSE(TextsOf(ParseSvg(Read(svg))).contains("run 1: EdTcVRot=2"));

  // By default the first runs, eleven of them when the baseline comes later.
  const std::string many = Write("many.study", "vary Seed range 1 14 14\nstep 20\n");
  const std::string first = Folder() + "many-traces.svg";
  // At most twelve runs are drawn and the baseline, run 13, takes one place, which leaves runs 0
  // to 10. Seeds start at 1, so run 10 has seed 11 and run 11 is the first left out.
  ASSERT_EQ(Study({many, "-o", Folder() + "many.csv", "--traces", first, "--baseline", "13"}), 0);
  const std::set<std::string> drawn = TextsOf(ParseSvg(Read(first)));
  EXPECT_TRUE(drawn.contains("run 10: Seed=11"));
  EXPECT_FALSE(drawn.contains("run 11: Seed=12"));
  EXPECT_TRUE(drawn.contains("run 13: Seed=14 (baseline)"));
}

TEST(StudyPictures, MergedPartsAndAResumedStudyPlotAsOneProcessDoes) {
  const std::string study = Write("merge.study", kGrid);
  const std::string one = Folder() + "one.svg";
  ASSERT_EQ(Study({study, "-o", Folder() + "one.csv", "--plot", one}), 0);
  for (const char* shard : {"0/2", "1/2"}) {
    // The first character of the shard names its file: "0/2" writes part0.csv and "1/2" writes
    // part1.csv.
    ASSERT_EQ(Study({study, "-o", Folder() + "part" + shard[0] + ".csv", "--shard", shard}), 0);
  }
  const std::string merged = Folder() + "merged.svg";
  ASSERT_EQ(Study({study, "--merge", Folder() + "part0.csv", Folder() + "part1.csv", "-o", Folder() + "merged.csv",
                   "--plot", merged}),
            0);
  EXPECT_EQ(Read(Folder() + "merged.csv"), Read(Folder() + "one.csv"));
  EXPECT_EQ(Read(merged), Read(one));

  // A study stopped after its third row, resumed.
  const std::string csv = Read(Folder() + "one.csv");
  size_t cut = 0;
  // Each search starts just after the newline found before. Four of them pass the header and three
  // rows, so cut ends at the start of the fourth row and the shortened file stops at a whole line.
  for (int line = 0; line < 4; ++line) cut = csv.find('\n', cut) + 1;
  Write("resumed.csv", csv.substr(0, cut));
  Write("resumed.csv.provenance", Read(Folder() + "one.csv.provenance"));  // what a stopped study leaves beside it
  const std::string resumed = Folder() + "resumed.svg";
  ASSERT_EQ(Study({study, "-o", Folder() + "resumed.csv", "--resume", "--plot", resumed}), 0);
  // Resuming must add the missing three rows to the same file without repeating or changing the
  // three already there.
  EXPECT_EQ(Read(Folder() + "resumed.csv"), csv);
  EXPECT_EQ(Read(resumed), Read(one));
}

}  // namespace
