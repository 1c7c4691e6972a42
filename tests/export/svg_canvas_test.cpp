// The SVG canvas: a well-formed document (read back with expat) that holds the picture the
// screen shows: fills, crisp lines that stop short of their end point, clipped far-off lines,
// escaped text on its background, the fixed text heights and heights given by a front end.

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "chart_test_util.h"
#include "strip_chart.h"
#include "svg_canvas.h"
#include "svg_document.h"

namespace {

// The drawn elements: everything inside the root group.
std::vector<TSvgElement> Drawn(const TSvgDocument& parsed) {
  std::vector<TSvgElement> result;
  for (const TSvgElement& e : parsed.Elements) {
    if (e.Depth >= 2) result.push_back(e);
  }
  return result;
}

constexpr int kW = 1236, kH = 395;

TEST(SvgCanvas, ChartForAKnownHistoryIsWellFormedWithItsGrid) {
  SvgCanvas canvas(kW, kH);
  TDScol samples;
  samples.Add() = TDS{10, -10, 40, 90, 45};
  samples.Add() = TDS{-45, 50, 0, 170, -10};
  samples.Add() = TDS{0, 0, 0, 180, 0};
  PbPaint(canvas, samples);
  const TSvgDocument parsed = ParseSvg(canvas.Document());
  ASSERT_TRUE(parsed.WellFormed) << parsed.Error;

  const TSvgElement& root = parsed.Elements.at(0);
  EXPECT_EQ(root.Name, "svg");
  EXPECT_EQ(root.Attr("xmlns"), "http://www.w3.org/2000/svg");
  EXPECT_EQ(root.Attr("version"), "1.1");
  EXPECT_EQ(root.Attr("width"), "1236");
  EXPECT_EQ(root.Attr("height"), "395");
  EXPECT_EQ(root.Attr("viewBox"), "0 0 1236 395");
  const TSvgElement& group = parsed.Elements.at(1);
  EXPECT_EQ(group.Attr("shape-rendering"), "crispEdges");
  EXPECT_EQ(group.Attr("font-family"), "Tahoma, 'Wine Tahoma', 'DejaVu Sans', Verdana, sans-serif");

  const std::vector<TSvgElement> drawn = Drawn(parsed);
  ASSERT_FALSE(drawn.empty());
  // The background fill first, in clBtnFace.
  EXPECT_EQ(drawn[0].Name, "rect");
  EXPECT_EQ(drawn[0].Attr("fill"), "#f0f0f0");
  EXPECT_EQ(drawn[0].Attr("width"), "1236");
  EXPECT_EQ(drawn[0].Attr("height"), "395");

  // The 19 angle lines: white, across the whole width through pixel centres; those beyond
  // +-45 degrees lie outside the view but stay in the file.
  std::vector<double> angle_y, time_x;
  for (const TSvgElement& e : parsed.Named("line")) {
    if (e.Attr("stroke") != "#ffffff") continue;
    if (e.Number("y1") == e.Number("y2")) {
      EXPECT_EQ(e.Number("x1"), 0.5);
      EXPECT_EQ(e.Number("x2"), kW - 0.5);
      angle_y.push_back(e.Number("y1"));
    } else {
      EXPECT_EQ(e.Number("x1"), e.Number("x2"));
      EXPECT_EQ(e.Number("y1"), 0.5);
      EXPECT_EQ(e.Number("y2"), kH - 0.5);
      time_x.push_back(e.Number("x1"));
    }
  }
  const std::vector<double> expected_angle_y{592.5, 548.5, 504.5, 460.5, 416.5, 372.5, 328.5,  284.5,  240.5, 197.5,
                                             154.5, 110.5, 66.5,  22.5,  -21.5, -65.5, -109.5, -153.5, -197.5};
  EXPECT_EQ(angle_y, expected_angle_y);
  ASSERT_EQ(time_x.size(), 25u);
  EXPECT_EQ(time_x.front(), 1.5);
  EXPECT_EQ(time_x.back(), 1201.5);

  // Texts: angle, banner, description, time and course labels, each after its background.
  const std::vector<TSvgElement> texts = parsed.Named("text");
  ASSERT_EQ(texts.size(), 19u + 2u + 25u + 19u);
  EXPECT_EQ(texts[5].Text, "-40");
  EXPECT_EQ(texts[5].Attr("x"), "618");
  EXPECT_EQ(texts[19].Text, kChartBanner);
  EXPECT_EQ(texts[19].Attr("fill"), "#fffbf0");
  EXPECT_EQ(texts[19].Attr("font-size"), "18.667");  // 14 points at 96 dpi
  EXPECT_EQ(texts[20].Attr("font-size"), "10.667");  // 8 points
  EXPECT_EQ(texts[20].Attr("y"), "66.667");          // cell top 2 * 13 + 30 = 56, plus one em
  EXPECT_EQ(texts.back().Text, "180");
  EXPECT_EQ(texts.back().Attr("fill"), "#000080");

  // The traces: 2 passes of 5 segments in navy, red, green, fuchsia, blue order.
  std::vector<std::string> trace_colors;
  for (const TSvgElement& e : drawn) {
    const std::string stroke = e.Name == "line" ? e.Attr("stroke") : e.Attr("fill");
    if (stroke == "#000080" && e.Name == "text") continue;
    if (stroke == "#000080" || stroke == "#ff0000" || stroke == "#008000" || stroke == "#ff00ff" ||
        stroke == "#0000ff") {
      trace_colors.push_back(stroke);
    }
  }
  const std::vector<std::string> once{"#000080", "#ff0000", "#008000", "#ff00ff", "#0000ff"};
  std::vector<std::string> twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  // The blue segment of the second pass stays at y = 197 over x = 2..3: a one-pixel rect.
  EXPECT_EQ(trace_colors, twice);
}

struct TLineRow {
  int X0, Y0, X1, Y1;
  const char* Expected;  // the element written, "" for none
  const char* Why;
};

std::string Summary(const TSvgElement& e) {
  std::string s = e.Name;
  for (const char* name : {"x1", "y1", "x2", "y2", "x", "y", "width", "height"}) {
    // Appended piece by piece: g++ 12 takes " " + std::string(...) for an overlapping copy (-Wrestrict).
    if (e.Attributes.count(name)) s.append(" ").append(name).append("=").append(e.Attr(name));
  }
  return s;
}

TEST(SvgCanvas, LinesStopOnePixelShortOfTheirEnd) {
  const std::array<TLineRow, 9> rows{{
      {0, 5, 10, 5, "line x1=0.5 y1=5.5 x2=9.5 y2=5.5", "pixels 0..9 with square caps"},
      {10, 5, 0, 5, "line x1=10.5 y1=5.5 x2=1.5 y2=5.5", "leftwards: pixels 10..1"},
      {3, 0, 3, 50, "line x1=3.5 y1=0.5 x2=3.5 y2=49.5", "the box's full height"},
      {3, 3, 4, 4, "rect x=3 y=3 width=1 height=1", "one step: only the start pixel"},
      {3, 3, 4, 3, "rect x=3 y=3 width=1 height=1", ""},
      {3, 3, 3, 3, "", "a line to its own start draws nothing"},
      {0, 0, 4, 8, "line x1=0.5 y1=0.5 x2=4 y2=7.5", "the last step along y is left out"},
      {120, 5, 130, 5, "line x1=120.5 y1=5.5 x2=129.5 y2=5.5", "off the view but within the margin the file keeps"},
      {-5, -5, -4, -4, "", "a single pixel off the box is left out"},
  }};
  for (const TLineRow& row : rows) {
    SCOPED_TRACE(std::string(row.Why));
    SvgCanvas canvas(100, 50);
    canvas.SetPenColor(clRed);
    canvas.MoveTo(row.X0, row.Y0);
    canvas.LineTo(row.X1, row.Y1);
    const TSvgDocument parsed = ParseSvg(canvas.Document());
    ASSERT_TRUE(parsed.WellFormed) << parsed.Error;
    const std::vector<TSvgElement> drawn = Drawn(parsed);
    if (std::string(row.Expected).empty()) {
      EXPECT_TRUE(drawn.empty()) << Summary(drawn.at(0));
      continue;
    }
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(Summary(drawn[0]), row.Expected);
    const std::string color = drawn[0].Name == "line" ? drawn[0].Attr("stroke") : drawn[0].Attr("fill");
    EXPECT_EQ(color, "#ff0000");
  }
}

TEST(SvgCanvas, FarOffLinesAreClippedToBoundedFigures) {
  struct TRow {
    int X0, Y0, X1, Y1;
    size_t Elements;
    const char* Why;
  };
  const std::array<TRow, 6> rows{{
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, "corner to corner of the int range, through the box"},
      {1, 20, 2, 567687821, 1, "a trace to a 1e12 sample's wrapped position"},
      {1, -2147483647 - 1, 1, 2147483647, 1, "a vertical line through the whole range"},
      {0, INT_MIN, 10, INT_MIN + 7, 0, "far above the box"},
      {INT_MAX, 0, INT_MAX - 1, 100, 0, "far right of the box"},
      {INT_MIN, 25, INT_MAX, 25, 1, "horizontal, both ends far off"},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Why);
    SvgCanvas canvas(100, 50);
    canvas.MoveTo(row.X0, row.Y0);
    canvas.LineTo(row.X1, row.Y1);
    const std::string document = canvas.Document();
    const TSvgDocument parsed = ParseSvg(document);
    ASSERT_TRUE(parsed.WellFormed) << parsed.Error;
    const std::vector<TSvgElement> drawn = Drawn(parsed);
    ASSERT_EQ(drawn.size(), row.Elements);
    for (const TSvgElement& e : drawn) {
      for (const char* name : {"x1", "y1", "x2", "y2"}) {
        const double v = e.Number(name);
        EXPECT_TRUE(v >= -101 && v <= 201) << name << "=" << e.Attr(name);
      }
    }
  }
}

TEST(SvgCanvas, ChartWithAnExtremeSampleStaysBounded) {
  TDScol samples;
  samples.Add();
  samples.Add() = TDS{1e12L, -1e12L, 1e15L, -1e12L, 2e18L};  // products still within int64
  samples.Add();
  SvgCanvas canvas(kW, kH);
  PbPaint(canvas, samples);
  const std::string document = canvas.Document();
  const TSvgDocument parsed = ParseSvg(document);
  ASSERT_TRUE(parsed.WellFormed) << parsed.Error;
  for (const TSvgElement& e : Drawn(parsed)) {
    for (const auto& [name, value] : e.Attributes) {
      if (name == "fill" || name == "stroke" || name == "xml:space") continue;
      const double v = std::strtod(value.c_str(), nullptr);
      EXPECT_TRUE(std::fabs(v) <= 2 * kW + 2) << Summary(e);
    }
  }
}

TEST(SvgCanvas, TextIsEscapedAndSitsOnItsBackground) {
  struct TRow {
    const char* Text;
    const char* Parsed;
    const char* Why;
  };
  const std::array<TRow, 8> rows{{
      {"-40", "-40", ""},
      {"<a & 'b'> \"c\"", "<a & 'b'> \"c\"", "markup characters"},
      {"12\xC2\xB0", "12\xC2\xB0", "a degree sign passes unchanged"},
      {"a\xFF"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "an invalid byte becomes U+FFFD"},
      {"a\x01"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "a control character XML forbids"},
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", "an encoded surrogate, byte by byte"},
      {"a\xC3"
       "b",
       "a\xEF\xBF\xBD"
       "b",
       "a lead byte before a byte that does not continue it"},
      {"a\xC3", "a\xEF\xBF\xBD", "a lead byte at the end of the text"},
  }};
  for (const TRow& row : rows) {
    SCOPED_TRACE(row.Why);
    SvgCanvas canvas(200, 100, clWhite);
    canvas.SetFontColor(clNavy);
    canvas.SetFontSize(10);
    canvas.TextOut(20, 30, row.Text);
    const TSvgDocument parsed = ParseSvg(canvas.Document());
    ASSERT_TRUE(parsed.WellFormed) << parsed.Error;
    const std::vector<TSvgElement> drawn = Drawn(parsed);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(Summary(drawn[0]).substr(0, 21), "rect x=20 y=30 width=");
    EXPECT_EQ(drawn[0].Attr("height"), "16");
    EXPECT_EQ(drawn[0].Attr("fill"), "#ffffff");  // the brush, not the font colour
    EXPECT_GT(drawn[0].Number("width"), 0);
    EXPECT_EQ(drawn[1].Name, "text");
    EXPECT_EQ(drawn[1].Text, row.Parsed);
    EXPECT_EQ(drawn[1].Attr("fill"), "#000080");
    EXPECT_EQ(drawn[1].Attr("font-size"), "13.333");
    EXPECT_EQ(drawn[1].Attr("y"), "43.333");
    EXPECT_EQ(drawn[1].Attr("xml:space"), "preserve");
  }
}

TEST(SvgCanvas, TextHeightIsFixedPerFontSize) {
  struct TRow {
    int Points, Height;
  };
  // ceil(points * 8 / 5); sizes outside 1..1000 points are taken as the nearest of those.
  for (TRow row : {TRow{8, 13}, TRow{10, 16}, TRow{14, 23}, TRow{5, 8}, TRow{1, 2}, TRow{0, 2}, TRow{-3, 2},
                   TRow{1000, 1600}, TRow{INT_MAX, 1600}}) {
    SCOPED_TRACE(row.Points);
    SvgCanvas canvas(10, 10);
    canvas.SetFontSize(row.Points);
    EXPECT_EQ(canvas.TextHeight("C"), row.Height);
    EXPECT_EQ(SvgCanvas::TextHeightForPoints(row.Points), row.Height);
  }
  SvgCanvas canvas(10, 10);
  EXPECT_EQ(canvas.TextHeight("C"), 13);  // the window font, 8 points, before any change
}

// A front end's heights stand for the fixed ones in TextHeight and in the text's background;
// the source sees sizes within 1..1000 only, and an empty source brings the fixed figures back.
TEST(SvgCanvas, TextHeightSourceReplacesTheFixedHeights) {
  struct TRow {
    int Points, Asked;
  };
  SvgCanvas canvas(200, 100);
  std::vector<int> asked;
  canvas.SetTextHeightSource([&asked](int points) {
    asked.push_back(points);
    return points + 3;
  });
  for (TRow row : {TRow{8, 8}, TRow{14, 14}, TRow{0, 1}, TRow{-3, 1}, TRow{INT_MAX, 1000}}) {
    SCOPED_TRACE(row.Points);
    asked.clear();
    canvas.SetFontSize(row.Points);
    EXPECT_EQ(canvas.TextHeight("C"), row.Asked + 3);
    EXPECT_EQ(asked, std::vector<int>{row.Asked});
  }
  canvas.SetFontSize(10);
  canvas.TextOut(20, 30, "x");
  const TSvgDocument parsed = ParseSvg(canvas.Document());
  ASSERT_TRUE(parsed.WellFormed) << parsed.Error;
  const std::vector<TSvgElement> drawn = Drawn(parsed);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0].Attr("height"), "13");  // the source's 10 + 3, not the fixed 16
  // A height below zero would make the document invalid: it is taken as none.
  canvas.SetTextHeightSource([](int) { return -5; });
  EXPECT_EQ(canvas.TextHeight("C"), 0);
  canvas.SetTextHeightSource(nullptr);
  EXPECT_EQ(canvas.TextHeight("C"), 16);
}

TEST(SvgCanvas, FillsAreClippedToTheBoxInTheBackgroundColour) {
  SvgCanvas canvas(100, 50, TColor{1, 2, 3});
  canvas.FillRect(-10, -10, 1000, 20);
  canvas.FillRect(200, 0, 300, 10);  // outside: left out
  canvas.FillRect(5, 5, 5, 10);      // empty
  const TSvgDocument parsed = ParseSvg(canvas.Document());
  ASSERT_TRUE(parsed.WellFormed) << parsed.Error;
  const std::vector<TSvgElement> drawn = Drawn(parsed);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(Summary(drawn[0]), "rect x=0 y=0 width=100 height=20");
  EXPECT_EQ(drawn[0].Attr("fill"), "#010203");
}

TEST(SvgCanvas, TheBrushColoursLaterFillsAndTextBackgrounds) {
  SvgCanvas canvas(100, 50, TColor{1, 2, 3});
  canvas.FillRect(0, 0, 10, 10);
  canvas.SetBrushColor(TColor{200, 100, 50});
  canvas.FillRect(10, 0, 20, 10);
  canvas.TextOut(30, 5, "x");
  const TSvgDocument parsed = ParseSvg(canvas.Document());
  ASSERT_TRUE(parsed.WellFormed) << parsed.Error;
  const std::vector<TSvgElement> drawn = Drawn(parsed);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_EQ(drawn[0].Attr("fill"), "#010203");
  EXPECT_EQ(drawn[1].Attr("fill"), "#c86432");
  EXPECT_EQ(drawn[2].Attr("fill"), "#c86432");  // the text's background rectangle
}

TEST(SvgCanvas, EmptyOrNegativeBoxesGiveAnEmptyPicture) {
  // A box without width or without height draws no text either, though the chart places its
  // labels at x = W / 2 and on y of the scales.
  for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 100}, std::pair{100, 0}, std::pair{-5, 100}, std::pair{100, -1}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    SvgCanvas canvas(w, h);
    TDScol samples;
    FillHistory(samples, 3);
    PbPaint(canvas, samples);
    const TSvgDocument parsed = ParseSvg(canvas.Document());
    ASSERT_TRUE(parsed.WellFormed) << parsed.Error;
    EXPECT_TRUE(Drawn(parsed).empty());
    EXPECT_EQ(parsed.Elements.at(0).Attr("width"), std::to_string(std::max(w, 0)));
  }
}

TEST(SvgCanvas, WriteFile) {
  SvgCanvas canvas(30, 20);
  canvas.FillRect(0, 0, 30, 20);
  const std::string path = ::testing::TempDir() + "svg_canvas_test.svg";
  std::optional<TIoError> error = canvas.WriteFile(path);
  ASSERT_FALSE(error) << error->Message();
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), canvas.Document());
  std::remove(path.c_str());

  error = canvas.WriteFile("/nonexistent-directory/x.svg");
  ASSERT_TRUE(error);
  EXPECT_NE(error->Message().find("/nonexistent-directory/x.svg"), std::string::npos) << error->Message();
}

// Draws many elements of every kind, some before the file is started.
void DrawMany(SvgCanvas& canvas, int from, int to) {
  for (int i = from; i < to; ++i) {
    canvas.SetBrushColor(TColor{uint8_t(i), 0, 0});
    canvas.FillRect(i % 300, i % 200, i % 300 + 3, i % 200 + 2);
    canvas.MoveTo(i % 300, 0);
    canvas.LineTo(i % 300, i % 200);
    canvas.LineTo(i % 300 + 1, i % 200);
    if (i % 50 == 0) canvas.TextOut(i % 300, i % 200, std::string("<").append(std::to_string(i)).append(">"));
  }
}

TEST(SvgCanvas, AStreamedFileIsTheDocumentAndHoldsNoMoreThanAPiece) {
  SvgCanvas held(300, 200), streamed(300, 200);
  DrawMany(held, 0, 20000);
  DrawMany(streamed, 0, 100);
  const std::string path = ::testing::TempDir() + "svg_canvas_streamed.svg";
  ASSERT_FALSE(streamed.StartFile(path));
  DrawMany(streamed, 100, 20000);
  // What the streaming canvas still holds is far less than the document.
  EXPECT_LT(streamed.Document().size(), 100000u);
  EXPECT_GT(held.Document().size(), 1000000u);
  const std::optional<TIoError> error = streamed.FinishFile();
  ASSERT_FALSE(error) << error->Message();
  std::ifstream file(path, std::ios::binary);
  std::stringstream content;
  content << file.rdbuf();
  EXPECT_EQ(content.str(), held.Document());
  EXPECT_TRUE(ParseSvg(content.str()).WellFormed);
  std::remove(path.c_str());
  // A file that cannot be made fails at once; one that cannot take the bytes at the end.
  SvgCanvas nowhere(30, 20);
  const std::optional<TIoError> open = nowhere.StartFile("/nonexistent-directory/x.svg");
  ASSERT_TRUE(open);
  EXPECT_NE(open->Message().find("/nonexistent-directory/x.svg"), std::string::npos);
  if (std::FILE* probe = std::fopen("/dev/full", "wb")) {
    std::fclose(probe);
    SvgCanvas full(300, 200);
    ASSERT_FALSE(full.StartFile("/dev/full"));
    DrawMany(full, 0, 20000);
    const std::optional<TIoError> failed = full.FinishFile();
    ASSERT_TRUE(failed);
    EXPECT_NE(failed->Message().find("/dev/full"), std::string::npos) << failed->Message();
  }
}

}  // namespace
