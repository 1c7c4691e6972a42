// The stability search with synthetic predicates: it finds a threshold to the tolerance from
// either side, asks W points a round, gives the same probes for the same W, says when both
// ends agree, and reports what it found.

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
  for (int workers : {1, 2, 3, 7, 16}) {
    for (double limit : {0.3, 1.0, 2.71828, 9.99}) {
      SCOPED_TRACE(std::to_string(workers) + " workers, limit " + std::to_string(limit));
      TThreshold t{limit};
      const TSearchResult r = SearchStabilityBoundary(0.01, 10, 1e-3, workers, 0.26, t.Probe());
      ASSERT_FALSE(r.SameAtBothEnds);
      EXPECT_TRUE(r.StableAtLo);
      EXPECT_FALSE(r.StableAtHi);
      EXPECT_LT(r.StableSide, limit);
      EXPECT_GE(r.UnstableSide, limit);
      EXPECT_LE(r.UnstableSide - r.StableSide, 1e-3 * r.UnstableSide);
      EXPECT_NEAR(r.Boundary, limit, 1e-3 * limit);
      ASSERT_TRUE(r.Margin.has_value());
      EXPECT_DOUBLE_EQ(*r.Margin, r.Boundary / 0.26);
      // The two ends, then at most W points per round.
      ASSERT_EQ(t.Batches.front(), 2u);
      for (size_t i = 1; i < t.Batches.size(); ++i) EXPECT_LE(t.Batches[i], static_cast<size_t>(workers));
      EXPECT_EQ(static_cast<int>(t.Batches.size()) - 1, r.Rounds);
      size_t probes = 0;
      for (size_t b : t.Batches) probes += b;
      EXPECT_EQ(r.Probes.size(), probes);
    }
  }
}

TEST(StabilitySearch, MoreWorkersNeedFewerRounds) {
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

TEST(StabilitySearch, SameProbesForTheSameWorkers) {
  // A predicate with two changes: the search keeps the first one seen from the low end, and
  // which one that is depends on the probes, which depend on W alone.
  const auto probe = [](const std::vector<double>& values) {
    std::vector<bool> answers;
    for (double v : values) answers.push_back(v < 2 || (v > 5 && v < 6));
    return answers;
  };
  for (int w : {1, 4}) {
    const TSearchResult a = SearchStabilityBoundary(0, 10, 1e-9, w, 1, probe);
    const TSearchResult b = SearchStabilityBoundary(0, 10, 1e-9, w, 1, probe);
    ASSERT_EQ(a.Probes.size(), b.Probes.size());
    for (size_t i = 0; i < a.Probes.size(); ++i) {
      EXPECT_EQ(a.Probes[i].Value, b.Probes[i].Value);
      EXPECT_EQ(a.Probes[i].Round, b.Probes[i].Round);
    }
    EXPECT_EQ(a.Boundary, b.Boundary);
  }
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

TEST(StabilitySearch, AStableRun) {
  const auto sample = [](Extended course) {
    TDS s;
    s.Course = course;
    return s;
  };
  TSteeringMetrics metrics;
  EXPECT_FALSE(IsStableRun(false, metrics));  // nothing measured: nothing to call stable
  metrics.AddSample(0, sample(95), 90);
  EXPECT_FALSE(IsStableRun(false, metrics));  // 5° off at the end
  metrics.AddSample(0.1L, sample(91.5L), 90);
  EXPECT_TRUE(IsStableRun(false, metrics));
  EXPECT_FALSE(IsStableRun(true, metrics));   // a fault
  metrics.AddSample(0.2L, sample(180), 180);  // on course, but at the course's bound
  EXPECT_TRUE(metrics.SettledAtEnd());
  EXPECT_FALSE(IsStableRun(false, metrics));
}

TEST(StabilitySearch, FromAStudyFileAndItsReport) {
  TStudy study;
  TStudyError error;
  ASSERT_TRUE(ParseStudy("search EdTcTrnChange 0,1 1,3 0,1\nstep 600\n", study, error));
  TThreshold t{1.0};
  const TSearchResult r = SearchStabilityBoundary(*study.Search, 1, t.Probe());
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
  EXPECT_EQ(SearchReport(*study.Search, SearchStabilityBoundary(*study.Search, 1, never.Probe())),
            "EdTcTrnChange=0.1 stable (round 0)\nEdTcTrnChange=1.3 stable (round 0)\n"
            "no boundary: stable at both ends, 0.1 and 1.3\n");
}

TEST(StabilitySearch, ProbesAreTypedAtTheFieldsDecimals) {
  // A tolerance finer than EdSpeed's three decimals: every probe is a value the field is typed
  // (the ends too), and the search ends when no such value lies inside the bracket.
  TStudy study;
  TStudyError error;
  ASSERT_TRUE(ParseStudy("search EdSpeed 0.10004 2.0004 1e-9\nstep 600\n", study, error));
  for (int workers : {1, 3}) {
    SCOPED_TRACE(workers);
    TThreshold t{1.23456};
    const TSearchResult r = SearchStabilityBoundary(*study.Search, workers, t.Probe());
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
