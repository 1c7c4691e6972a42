// The picture of an analysis through the path a user takes: results of a study's plan computed
// elsewhere, analysed and painted. A panel per metric, each on the range of its own metric (the
// metrics differ in unit and size); Morris' mu* and sigma from the origin; and a picture that
// cannot be drawn says why.

#include "analysis_plot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "number_text.h"
#include "plot_text.h"
#include "recording_canvas.h"
#include "results_table.h"
#include "run_plan.h"
#include "study_analysis.h"
#include "study_file.h"

namespace {

constexpr int kW = 1000, kH = 640;

// "run,y,z": y = f(the run's values as the unit cube places them), z = 100 y, the same picture
// a hundred times larger.
TStudyAnalysis Analysed(const std::string& text, double (*f)(const std::vector<double>&)) {
  TStudy study;
  TStudyError parse;
  EXPECT_TRUE(ParseStudy(text, study, parse)) << parse.What;
  const TRunPlan plan(study);
  std::string csv = "run,y,z\n";
  std::vector<std::string> texts;
  for (uint64_t run = 0; run < plan.Count(); ++run) {
    plan.ValuesInto(run, texts);
    std::vector<double> x;
    for (const std::string& t : texts) {
      double v = 0;
      EXPECT_TRUE(ReadFieldNumber(t, v)) << t;
      x.push_back(v);
    }
    const double y = f(x);
    csv += std::to_string(run) + "," + ShortestText(y) + "," + ShortestText(100 * y) + "\n";
  }
  TResultsTable table;
  std::string error;
  EXPECT_TRUE(ReadResultsTable(csv, plan, table, error)) << error;
  TAnalysisOptions options;
  options.Bootstrap.Resamples = 0;
  TStudyAnalysis analysis;
  EXPECT_TRUE(AnalyseStudy(study, plan, table, options, analysis, error)) << error;
  return analysis;
}

double Centre(int a, int b) { return (a + b) / 2.0; }

bool HasText(const RecordingCanvas& canvas, const std::string& text) {
  const std::vector<TDrawCall> texts = canvas.CallsOf(TDrawKind::TextOut);
  return std::any_of(texts.begin(), texts.end(), [&](const TDrawCall& call) { return call.Text == text; });
}

// Three fields on 0..1 in the unit cube (EdHeel 0..8 too): y = (u1 + u2)^2 + u3, whose effects
// of u1 and u2 vary over the cube (sigma above 0) and of u3 do not (1, sigma 0).
double Curved(const std::vector<double>& v) {
  const double u1 = (v[0] - 1) / 4, u2 = (v[1] - 1) / 4, u3 = v[2] / 8;
  return (u1 + u2) * (u1 + u2) + u3;
}

TEST(AnalysisPlot, MorrisPanelsOfTwoMetricsEachSpanTheirOwnValuesFromTheOrigin) {
  const TStudyAnalysis a = Analysed(
      "vary EdSpeed range 1 5 2\nvary EdTcVRot range 1 5 2\nvary EdHeel range 0 8 2\ncombine morris 12 3\nstep\n",
      Curved);
  ASSERT_EQ(a.Metrics.size(), 2u);
  RecordingCanvas canvas(kW, kH);
  const std::vector<TPlotHit> hits = PaintAnalysisPlot(canvas, a, "study");
  ASSERT_EQ(hits.size(), 6u);  // a point per axis in each panel, in axis order
  const auto x = [&](size_t k) { return Centre(hits[k].Box.Left, hits[k].Box.Right); };
  const auto y = [&](size_t k) { return Centre(hits[k].Box.Top, hits[k].Box.Bottom); };
  for (size_t panel = 0; panel < 2; ++panel) {
    SCOPED_TRACE(panel == 0 ? "y" : "z, a hundred times y");
    const size_t first = 3 * panel;
    const TMorrisEffects& m = a.Metrics[panel].Morris;
    // z's panel is y's again: each spread over most of its own height, not flattened to the
    // bottom of a range shared with a metric a hundred times larger.
    double top = kH, bottom = 0;
    for (size_t k = first; k < first + 3; ++k) {
      top = std::min(top, y(k));
      bottom = std::max(bottom, y(k));
    }
    EXPECT_GT(bottom - top, kH / 3.0);
    // mu* is read against 0: the line through two points reaches mu* = 0 inside the panel, left
    // of every point, although the smallest mu* is about 1 (u3's).
    const double pixels_per_unit = (x(first) - x(first + 2)) / (m.MuStar[0].Value - m.MuStar[2].Value);
    const double zero = x(first + 2) - pixels_per_unit * m.MuStar[2].Value;
    EXPECT_GT(zero, panel == 0 ? 0.0 : kW / 2.0);
    EXPECT_LT(zero, x(first + 2) - 50);
  }
  EXPECT_NEAR(y(0) - y(2), y(3) - y(5), 2.0);
}

// Two fields with the same effect everywhere sit on one spot of mu* against sigma (sigma 0), a
// third beside them: each field's name is still read whole, clear of the others'.
TEST(AnalysisPlot, MorrisLabelsOfFieldsWithTheSameEffectStayApart) {
  const TStudyAnalysis a = Analysed(
      "vary EdSRTrm range 0.5 2 2\nvary EdTcTrnChange range 0.1 0.4 2\nvary EdSpeed range 2 5 2\n"
      "vary EdVaneTilt range 15 30 2\ncombine morris 20 3\nstep\n",
      [](const std::vector<double>& v) {
        const double u1 = (v[0] - 0.5) / 1.5, u2 = (v[1] - 0.1) / 0.3, u3 = (v[2] - 2) / 3, u4 = (v[3] - 15) / 15;
        return u1 + u2 + 0.98 * u3 + 0.1 * u4;
      });
  RecordingCanvas canvas(kW, kH);
  ASSERT_EQ(PaintAnalysisPlot(canvas, a, "study").size(), 8u);
  struct TLabel {
    int Left, Top, Right, Bottom;
    std::string Text;
  };
  std::vector<TLabel> labels;
  for (const TDrawCall& call : canvas.CallsOf(TDrawKind::TextOut)) {
    if (call.Text.rfind("Ed", 0) != 0) continue;
    labels.push_back({call.X1, call.Y1, call.X1 + TextWidth(call.Text, call.FontSize), call.Y1 + 13, call.Text});
  }
  ASSERT_EQ(labels.size(), 8u);  // four fields in each of the two panels
  for (size_t i = 0; i < labels.size(); ++i) {
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const TLabel &p = labels[i], &q = labels[j];
      EXPECT_TRUE(p.Right <= q.Left || q.Right <= p.Left || p.Bottom <= q.Top || q.Bottom <= p.Top)
          << p.Text << " at " << p.Left << "," << p.Top << " overlaps " << q.Text << " at " << q.Left << "," << q.Top;
    }
  }
}

TEST(AnalysisPlot, OneAtATimePanelsOfTwoMetricsEachSpanTheirOwnEffects) {
  const TStudyAnalysis a = Analysed("vary EdSpeed\nvary EdTcVRot\ncombine oat 10\nstep\n",
                                    [](const std::vector<double>& v) { return 2 * v[0] + v[1] * v[1]; });
  RecordingCanvas canvas(kW, kH);
  const std::vector<TPlotHit> hits = PaintAnalysisPlot(canvas, a, "study");
  ASSERT_EQ(hits.size(), 8u);  // two bars per axis in each panel
  int longest[2] = {0, 0};
  for (const TPlotHit& hit : hits) {
    const int panel = hit.Box.Left < kW / 2 ? 0 : 1;
    longest[panel] = std::max(longest[panel], hit.Box.Right - hit.Box.Left);
  }
  // The largest effect is as long in z's panel as in y's, and spans most of the panel.
  EXPECT_GT(longest[0], kW / 4);
  EXPECT_NEAR(longest[0], longest[1], 3);
}

// A study's CSV holds counts beside its metrics (`samples`, `faults`): of more metrics than the
// picture has panels, those that do not vary give way to those that do, in their order; the
// report still has them all.
TEST(AnalysisPlot, PanelsGoToMetricsThatVaryBeforeCountsThatDoNot) {
  for (const char* combine : {"combine morris 6 3", "combine sobol 16 2", "combine oat 10"}) {
    SCOPED_TRACE(combine);
    const bool oat = std::string(combine).find("oat") != std::string::npos;
    TStudy study;
    TStudyError parse;
    ASSERT_TRUE(ParseStudy(std::string(oat ? "vary EdSpeed\nvary EdTcVRot\n"
                                           : "vary EdSpeed range 1 5 2\nvary EdTcVRot range 1 5 2\n") +
                               combine + "\nstep\n",
                           study, parse))
        << parse.What;
    const TRunPlan plan(study);
    std::string csv = "run,samples,a,faults,b,c,d,e\n";
    std::vector<std::string> texts;
    for (uint64_t run = 0; run < plan.Count(); ++run) {
      plan.ValuesInto(run, texts);
      double u = 0, v = 0;
      ASSERT_TRUE(ReadFieldNumber(texts[0], u) && ReadFieldNumber(texts[1], v));
      csv += std::to_string(run) + ",34," + ShortestText(u * v) + ",0," + ShortestText(u + v) + "," +
             ShortestText(u - 2 * v) + "," + ShortestText(u * u) + "," + ShortestText(v * v) + "\n";
    }
    TResultsTable table;
    std::string error;
    ASSERT_TRUE(ReadResultsTable(csv, plan, table, error)) << error;
    TAnalysisOptions options;
    options.Bootstrap.Resamples = 0;
    TStudyAnalysis a;
    ASSERT_TRUE(AnalyseStudy(study, plan, table, options, a, error)) << error;
    ASSERT_EQ(a.Metrics.size(), 7u);
    EXPECT_EQ(PlottedMetrics(a), (std::vector<size_t>{1, 3, 4, 5}));  // a, b, c, d
    RecordingCanvas canvas(kW, kH);
    PaintAnalysisPlot(canvas, a, "study");
    EXPECT_FALSE(HasText(canvas, "no data"));
    EXPECT_FALSE(HasText(canvas, "samples") || HasText(canvas, "samples (deg)"));
  }
  // Four metrics or fewer are drawn as asked, a count too (--metric named it).
  TStudyAnalysis few;
  few.Kind = TAnalysisKind::Morris;
  few.Metrics.resize(2);
  few.Metrics[0].Constant = true;
  EXPECT_EQ(PlottedMetrics(few), (std::vector<size_t>{0, 1}));
}

TEST(AnalysisPlot, MorrisWithoutASigmaSaysWhyItDrawsNothing) {
  const TStudyAnalysis a = Analysed(
      "vary EdSpeed range 1 5 2\nvary EdTcVRot range 1 5 2\nvary EdHeel range 0 8 2\ncombine morris 1 3\nstep\n",
      Curved);
  RecordingCanvas canvas(kW, kH);
  EXPECT_TRUE(PaintAnalysisPlot(canvas, a, "study").empty());
  EXPECT_TRUE(HasText(canvas, "no data"));
  EXPECT_TRUE(HasText(canvas, "one trajectory gives no sigma: screening needs two or more"));
}

}  // namespace
