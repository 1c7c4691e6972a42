// The stability search with synthetic predicates: it finds a threshold to the tolerance from
// either side, asks P points a round, gives the same probes for the same P, says when both
// ends agree and when the answers are not monotone, and reports what it found.

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "number_text.h"
#include "stability_search.h"
#include "study_file.h"

namespace {

// Stable below the threshold, counting the batches and their sizes.
struct TThreshold {
  explicit TThreshold(double limit, bool stableBelow = true) : Limit(limit), StableBelow(stableBelow) {}
  double Limit;
  bool StableBelow;
  std::vector<size_t> Batches;
  TStabilityProbe Probe() {
    return [this](const std::vector<double>& values) {
      Batches.push_back(values.size());
      std::vector<bool> answers;
      for (double v : values) answers.push_back(StableBelow ? v < Limit : v >= Limit);
      return answers;
    };
  }
};

TEST(StabilitySearch, FindsAThresholdToTheTolerance) {
  for (int probes : {1, 2, 3, 7, 16}) {
    for (double limit : {0.3, 1.0, 2.71828, 9.99}) {
      SCOPED_TRACE(std::to_string(probes) + " probes, limit " + std::to_string(limit));
      TThreshold t{limit};
      const TSearchResult r = SearchStabilityBoundary(0.01, 10, 1e-3, probes, 0.26, t.Probe());
      ASSERT_FALSE(r.SameAtBothEnds);
      EXPECT_TRUE(r.StableAtLo);
      EXPECT_FALSE(r.StableAtHi);
      EXPECT_LT(r.StableSide, limit);
      EXPECT_GE(r.UnstableSide, limit);
      EXPECT_LE(r.UnstableSide - r.StableSide, 1e-3 * r.UnstableSide);
      EXPECT_NEAR(r.Boundary, limit, 1e-3 * limit);
      ASSERT_TRUE(r.Margin.has_value());
      EXPECT_DOUBLE_EQ(*r.Margin, r.Boundary / 0.26);
      // A threshold is monotone: its one change is the final bracket.
      EXPECT_TRUE(r.Monotone());
      ASSERT_EQ(r.Changes.size(), 1u);
      EXPECT_EQ(r.Changes[0].Below, r.StableSide);
      EXPECT_EQ(r.Changes[0].Above, r.UnstableSide);
      EXPECT_TRUE(r.Changes[0].StableBelow);
      EXPECT_EQ(r.Changes[0].Middle, r.Boundary);
      // The two ends, then at most P points per round.
      ASSERT_EQ(t.Batches.front(), 2u);
      for (size_t i = 1; i < t.Batches.size(); ++i) EXPECT_LE(t.Batches[i], static_cast<size_t>(probes));
      EXPECT_EQ(static_cast<int>(t.Batches.size()) - 1, r.Rounds);
      size_t asked = 0;
      for (size_t b : t.Batches) asked += b;
      EXPECT_EQ(r.Probes.size(), asked);
    }
  }
}

TEST(StabilitySearch, MoreProbesNeedFewerRounds) {
  TThreshold one{3.3}, eight{3.3};
  const int rounds1 = SearchStabilityBoundary(0.01, 10, 1e-4, 1, 1, one.Probe()).Rounds;
  const int rounds8 = SearchStabilityBoundary(0.01, 10, 1e-4, 8, 1, eight.Probe()).Rounds;
  EXPECT_LT(rounds8 * 2, rounds1);  // log(9) against log(2) per round
}

TEST(StabilitySearch, UnstableAtTheLowEnd) {
  TThreshold t{4.2, false};
  const TSearchResult r = SearchStabilityBoundary(1, 8, 1e-6, 3, 2, t.Probe());
  EXPECT_FALSE(r.StableAtLo);
  EXPECT_TRUE(r.StableAtHi);
  EXPECT_GE(r.StableSide, 4.2);
  EXPECT_LT(r.UnstableSide, 4.2);
  EXPECT_NEAR(r.Boundary, 4.2, 4.2e-6);
}

TEST(StabilitySearch, BothEndsAlikeHaveNoBoundary) {
  for (bool stable : {true, false}) {
    TThreshold t(stable ? 100.0 : -100.0);
    const TSearchResult r = SearchStabilityBoundary(1, 2, 1e-3, 4, 1, t.Probe());
    EXPECT_TRUE(r.SameAtBothEnds);
    EXPECT_EQ(r.StableAtLo, stable);
    EXPECT_EQ(r.StableAtHi, stable);
    EXPECT_EQ(r.Probes.size(), 2u);
    EXPECT_EQ(r.Rounds, 0);
    EXPECT_FALSE(r.Margin.has_value());
  }
}

// A predicate with two more changes inside the bracket: stable below 2 and again between 5 and 7.
std::vector<bool> StableBelow2AndFrom5To7(const std::vector<double>& values) {
  std::vector<bool> answers;
  for (double v : values) answers.push_back(v < 2 || (v > 5 && v < 7));
  return answers;
}

TEST(StabilitySearch, SameProbesForTheSameProbesPerRound) {
  // The search keeps the first change seen from the low end, and which one that is depends on
  // the probes, which depend on P alone.
  for (int p : {1, 4}) {
    const TSearchResult a = SearchStabilityBoundary(0, 10, 1e-9, p, 1, StableBelow2AndFrom5To7);
    const TSearchResult b = SearchStabilityBoundary(0, 10, 1e-9, p, 1, StableBelow2AndFrom5To7);
    ASSERT_EQ(a.Probes.size(), b.Probes.size());
    for (size_t i = 0; i < a.Probes.size(); ++i) {
      EXPECT_EQ(a.Probes[i].Value, b.Probes[i].Value);
      EXPECT_EQ(a.Probes[i].Round, b.Probes[i].Round);
    }
    EXPECT_EQ(a.Boundary, b.Boundary);
  }
}

TEST(StabilitySearch, AnswersThatAreNotMonotoneAreNoCleanBoundary) {
  // Eleven probes a round over 0..10: the first round probes 0.8, 1.7, 2.5 ... 5, 6, 6.7, 7.5
  // ..., and 6 and 6.7 answer stable between unstable ones.
  const TSearchResult r = SearchStabilityBoundary(0, 10, 1e-6, 11, 1, StableBelow2AndFrom5To7);
  ASSERT_FALSE(r.Monotone());
  ASSERT_EQ(r.Changes.size(), 3u);
  // In order of value: stable to unstable near 2, unstable to stable near 5, back near 7.
  EXPECT_TRUE(r.Changes[0].StableBelow);
  EXPECT_FALSE(r.Changes[1].StableBelow);
  EXPECT_TRUE(r.Changes[2].StableBelow);
  EXPECT_LT(r.Changes[0].Below, 2);
  EXPECT_GE(r.Changes[0].Above, 2);
  EXPECT_LE(r.Changes[1].Below, 5);
  EXPECT_GT(r.Changes[1].Above, 5);
  EXPECT_LT(r.Changes[2].Below, 7);
  EXPECT_GE(r.Changes[2].Above, 7);
  for (const TSearchChange& c : r.Changes) {
    EXPECT_LT(c.Below, c.Above);
    EXPECT_GE(c.Middle, c.Below);
    EXPECT_LE(c.Middle, c.Above);
  }
  // The first change from the low end is the one narrowed to the tolerance.
  EXPECT_EQ(r.Changes[0].Below, r.StableSide);
  EXPECT_EQ(r.Changes[0].Above, r.UnstableSide);
  EXPECT_NEAR(r.Boundary, 2, 2e-6);

  // With one probe a round the first probe, 5, is unstable; the search halves towards 2 and
  // never looks between 5 and 6: what it saw is monotone, and it says no more than that.
  const TSearchResult one = SearchStabilityBoundary(0, 10, 1e-6, 1, 1, StableBelow2AndFrom5To7);
  EXPECT_TRUE(one.Monotone());
  EXPECT_NEAR(one.Boundary, 2, 2e-6);
}

TEST(StabilitySearch, StopsAtNeighbouringDoubles) {
  // A tolerance finer than doubles can resolve: the bracket shrinks to two neighbours.
  TThreshold t{1.0};
  const TSearchResult r = SearchStabilityBoundary(0.5, 2, 1e-300, 2, 1, t.Probe());
  EXPECT_EQ(r.UnstableSide, 1.0);
  EXPECT_EQ(r.StableSide, std::nextafter(1.0, 0.0));
}

TEST(StabilitySearch, ABoundaryAcrossZeroAndAZeroInitialValue) {
  TThreshold t{-0.25};
  const TSearchResult r = SearchStabilityBoundary(-1, 1, 1e-3, 1, 0, t.Probe());
  EXPECT_NEAR(r.Boundary, -0.25, 1e-3);
  EXPECT_FALSE(r.Margin.has_value());
}

TEST(StabilitySearch, RefusesAWrongNumberOfAnswers) {
  const auto probe = [](const std::vector<double>&) { return std::vector<bool>{true}; };
  EXPECT_THROW(SearchStabilityBoundary(1, 2, 1e-3, 1, 1, probe), std::runtime_error);
}

TDS CourseSample(Extended course) {
  TDS s;
  s.Course = course;
  return s;
}

TEST(StabilitySearch, AStableRun) {
  TSteeringMetrics metrics;
  EXPECT_FALSE(IsStableRun(false, metrics));  // nothing measured: nothing to call stable
  metrics.AddSample(0, CourseSample(95), 90);
  EXPECT_FALSE(IsStableRun(false, metrics));  // 5° off at the end
  metrics.AddSample(0.1L, CourseSample(91.5L), 90);
  EXPECT_TRUE(IsStableRun(false, metrics));  // the last tenth of 0..0.1 holds only the last sample
  EXPECT_FALSE(IsStableRun(true, metrics));  // a fault
  metrics.AddSample(0.2L, CourseSample(180), 180);  // on course, but at the course's bound
  EXPECT_TRUE(metrics.InBandOverEnd(kStableEndFraction));
  EXPECT_FALSE(IsStableRun(false, metrics));
}

// 100 s of samples 0.1 s apart, on course but for the samples at the times given (5° off):
// stable only when none of them lies in the last tenth, 90 s to 100 s.
TEST(StabilitySearch, AStableRunStaysInTheBandOverTheLastTenthOfItsWindow) {
  struct TCase {
    std::vector<int> OffAtTenths;  // sample times, in tenths of a second
    bool Stable;
  };
  const TCase cases[] = {
      {{}, true},
      {{0, 500, 899}, true},  // off before the end only
      {{1000}, false},        // the last sample
      {{900}, false},         // the first sample of the end
      {{950}, false},         // in band at the last sample, out of it shortly before: waves
      {{901, 999}, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.OffAtTenths));
    TSteeringMetrics metrics;
    for (int k = 0; k <= 1000; ++k) {
      const bool off = std::find(c.OffAtTenths.begin(), c.OffAtTenths.end(), k) != c.OffAtTenths.end();
      metrics.AddSample(Extended(k) / 10, CourseSample(off ? 95 : 90.5L), 90);
    }
    EXPECT_EQ(IsStableRun(false, metrics), c.Stable);
  }
  // Only the window counts: a run measured from 50 s has its end from 95 s on.
  TMetricSettings from50;
  from50.From = 50;
  TSteeringMetrics late(from50);
  for (int k = 0; k <= 1000; ++k) late.AddSample(Extended(k) / 10, CourseSample(k == 920 ? 95 : 90), 90);
  EXPECT_TRUE(IsStableRun(false, late));
}

TEST(StabilitySearch, TheReportOfAnswersThatAreNotMonotone) {
  TStudy study;
  TStudyError error;
  ASSERT_TRUE(ParseStudy("search EdSpeed 0 10 0,1 probes 3\nstep\n", study, error));
  const TSearchResult r = SearchStabilityBoundary(*study.Search, [](const std::vector<double>& values) {
    std::vector<bool> answers;
    for (double v : values) answers.push_back(v < 3 || v > 6);
    return answers;
  });
  EXPECT_EQ(SearchReport(*study.Search, r),
            "EdSpeed=0 stable (round 0)\n"
            "EdSpeed=10 stable (round 0)\n"
            "no boundary: stable at both ends, 0 and 10\n");
  ASSERT_TRUE(ParseStudy("search EdSpeed 0 10 0,1 probes 3\nstep\n", study, error));
  const TSearchResult flips = SearchStabilityBoundary(*study.Search, [](const std::vector<double>& values) {
    std::vector<bool> answers;
    for (double v : values) answers.push_back(v < 3 || (v > 6 && v < 9));
    return answers;
  });
  EXPECT_EQ(SearchReport(*study.Search, flips),
            "EdSpeed=0 stable (round 0)\n"
            "EdSpeed=10 unstable (round 0)\n"
            // Spaced by 2.5, each moved to the shortest decimal within 0.625.
            "EdSpeed=2 stable (round 1)\n"
            "EdSpeed=5 unstable (round 1)\n"
            "EdSpeed=8 stable (round 1)\n"
            "EdSpeed=2.8 stable (round 2)\n"
            "EdSpeed=3.5 unstable (round 2)\n"
            "EdSpeed=4.2 unstable (round 2)\n"
            "EdSpeed=3 unstable (round 3)\n"
            "EdSpeed=3.15 unstable (round 3)\n"
            "EdSpeed=3.3 unstable (round 3)\n"
            "not monotone: the answer changes 3 times between 0 and 10, no clean boundary\n"
            "change EdSpeed=2.9 (stable at 2.8, unstable at 3)\n"
            "change EdSpeed=6 (unstable at 5, stable at 8)\n"
            "change EdSpeed=9 (stable at 8, unstable at 10)\n");
}

TEST(StabilitySearch, FromAStudyFileAndItsReport) {
  TStudy study;
  TStudyError error;
  ASSERT_TRUE(ParseStudy("search EdTcTrnChange 0,1 1,3 0,1\nstep 600\n", study, error));
  TThreshold t{1.0};
  ASSERT_TRUE(ParseStudy("search EdTcTrnChange 0,1 1,3 0,1 probes 1\nstep 600\n", study, error));
  const TSearchResult r = SearchStabilityBoundary(*study.Search, t.Probe());
  EXPECT_EQ(SearchReport(*study.Search, r),
            "EdTcTrnChange=0.1 stable (round 0)\n"
            "EdTcTrnChange=1.3 unstable (round 0)\n"
            "EdTcTrnChange=0.7 stable (round 1)\n"
            "EdTcTrnChange=1 unstable (round 2)\n"
            "EdTcTrnChange=0.85 stable (round 3)\n"
            // Within a quarter of the spacing of 0.925: the shorter 0.93.
            "EdTcTrnChange=0.93 stable (round 4)\n"
            "boundary EdTcTrnChange=0.97 (stable at 0.93, unstable at 1)\n"
            "margin 3.7 (boundary / initial value 0,26)\n");
  TThreshold never{100};
  EXPECT_EQ(SearchReport(*study.Search, SearchStabilityBoundary(*study.Search, never.Probe())),
            "EdTcTrnChange=0.1 stable (round 0)\nEdTcTrnChange=1.3 stable (round 0)\n"
            "no boundary: stable at both ends, 0.1 and 1.3\n");
}

TEST(StabilitySearch, ProbesAreTypedAtTheFieldsDecimals) {
  // A tolerance finer than EdSpeed's three decimals: every probe is a value the field is typed
  // (the ends too), and the search ends when no such value lies inside the bracket.
  TStudy study;
  TStudyError error;
  for (const char* probes : {"1", "3"}) {
    SCOPED_TRACE(probes);
    ASSERT_TRUE(ParseStudy("search EdSpeed 0.10004 2.0004 1e-9 probes " + std::string(probes) + "\nstep 600\n", study,
                           error));
    TThreshold t{1.23456};
    const TSearchResult r = SearchStabilityBoundary(*study.Search, t.Probe());
    EXPECT_EQ(r.Probes[0].Value, 0.1);
    EXPECT_EQ(r.Probes[1].Value, 2);
    for (const TSearchProbe& p : r.Probes) {
      const std::string text = TypedValueText(*study.Search->Target.Field, p.Value);
      EXPECT_LE(text.size() - text.find('.'), 4u) << text;
      EXPECT_EQ(std::stod(text), p.Value) << text;
    }
    EXPECT_EQ(r.StableSide, 1.234);
    EXPECT_EQ(r.UnstableSide, 1.235);
    EXPECT_LT(r.Rounds, 20);
  }
}

}  // namespace
