// Run plans: the order of grid and zip runs, the one-at-a-time runs around the fields' initial
// values, the Latin hypercube's strata and its fixed runs for a seed, the dry-run listing and the
// file names of a run.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "plan_listing.h"
#include "run_file_name.h"
#include "run_plan.h"
#include "study_file.h"
#include "study_test_util.h"

namespace {

using TTexts = std::vector<std::string>;

// Collects the runs in order by index. It holds them all in memory, so it suits the small plans
// here and not the one with a million runs.
std::vector<TTexts> AllRuns(const TRunPlan& plan) {
  std::vector<TTexts> runs;
  for (uint64_t k = 0; k < plan.Count(); ++k) runs.push_back(plan.Values(k));
  return runs;
}

// std::stod stops at a decimal comma and would read "0,26" as 0, so this is for values the plan
// typed itself, with a point, and not for texts shown verbatim.
double Number(const std::string& text) { return std::stod(text); }

TEST(RunPlan, GridRunsTheLastAxisFastest) {
  // The value 0,26 is expected back with its comma, since listed values pass through as they were
  // written. Run 3 is 1 * 3 + 0, which gives the second speed and the first change value.
  const TRunPlan plan(Parse("vary EdSpeed 1 2\nvary EdTcTrnChange 0,26 1 2\nstep\n"));
  EXPECT_EQ(AllRuns(plan),
            (std::vector<TTexts>{{"1", "0,26"}, {"1", "1"}, {"1", "2"}, {"2", "0,26"}, {"2", "1"}, {"2", "2"}}));
}

TEST(RunPlan, GridOfThreeAxes) {
  const TRunPlan plan(Parse("vary CbWave 0 1\nvary Vane USU USD\nvary Seed range 1 3 3\nstep\n"));
  // 2 * 2 * 3 values make 12 runs, and the index splits into digits of those bases: 7 = 1 * 6 + 0
  // * 3 + 1 takes the second CbWave, the first Vane and the second Seed.
  ASSERT_EQ(plan.Count(), 12u);
  EXPECT_EQ(plan.Values(0), (TTexts{"0", "USU", "1"}));
  EXPECT_EQ(plan.Values(2), (TTexts{"0", "USU", "3"}));
  EXPECT_EQ(plan.Values(3), (TTexts{"0", "USD", "1"}));
  EXPECT_EQ(plan.Values(7), (TTexts{"1", "USU", "2"}));
  EXPECT_EQ(plan.Values(11), (TTexts{"1", "USD", "3"}));
}

// A grid over no axes is an empty product, which is 1 and not 0, so a study without vary lines
// still runs its script once.
TEST(RunPlan, NoAxesIsOneEmptyRun) {
  const TRunPlan plan(Parse("step\n"));
  ASSERT_EQ(plan.Count(), 1u);
  EXPECT_TRUE(plan.Values(0).empty());
}

TEST(RunPlan, ZipTakesTheKthValueOfEach) {
  const TRunPlan plan(Parse("vary EdSpeed range 1 3 3\nvary Seed 7 8 9\ncombine zip\nstep\n"));
  EXPECT_EQ(AllRuns(plan), (std::vector<TTexts>{{"1", "7"}, {"2", "8"}, {"3", "9"}}));
}

TEST(RunPlan, OneAtATimeAroundTheInitialValues) {
  // Three axes give 1 + 2 * 3 = 7 runs: the base, then the lower and the upper value of each axis
  // in the order of the vary lines. For EdTcTrnChange, 0.26 less 50 % is 0.13 and plus 50 % is
  // 0.39.
  const TRunPlan plan(Parse("vary EdTcVRot\nvary EdSpeed\nvary EdTcTrnChange\ncombine oat 50\nstep\n"));
  // Initial texts 3, 3 and "0,26"; the base run and the axes not varied show them verbatim.
  EXPECT_EQ(AllRuns(plan), (std::vector<TTexts>{{"3", "3", "0,26"},
                                                {"1.5", "3", "0,26"},
                                                {"4.5", "3", "0,26"},
                                                {"3", "1.5", "0,26"},
                                                {"3", "4.5", "0,26"},
                                                {"3", "3", "0.13"},
                                                {"3", "3", "0.39"}}));
}

TEST(RunPlan, OneAtATimeWithAFractionalPercentage) {
  const TRunPlan plan(Parse("vary EdCourse\ncombine oat 10\nstep\n"));
  // "85,00000000" reads as 85.
  EXPECT_EQ(AllRuns(plan), (std::vector<TTexts>{{"85,00000000"}, {"76.5"}, {"93.5"}}));
}

TEST(RunPlan, OneAtATimeTypesAtTheFieldsDecimals) {
  // 0.26 - 33.3 % is 0.17342 (0.17342000000000002 as the shortest text the field reads back),
  // 85 + 33.3 % is 113.305 (113.30499999999999): each typed at its field's decimals
  // (EdTcTrnChange four, EdPeriodA three, EdCourse eight).
  const TRunPlan plan(Parse("vary EdTcTrnChange\nvary EdPeriodA\nvary EdCourse\ncombine oat 33.3\nstep\n"));
  // EdPeriodA shows the rounding: 17.1 * 0.667 = 11.4057 becomes 11.406, and 17.1 * 1.333 =
  // 22.7943 becomes 22.794. Trailing zeros are dropped from computed values, while the initial
  // text of EdCourse keeps its own.
  EXPECT_EQ(AllRuns(plan), (std::vector<TTexts>{{"0,26", "17,1", "85,00000000"},
                                                {"0.1734", "17,1", "85,00000000"},
                                                {"0.3466", "17,1", "85,00000000"},
                                                {"0,26", "11.406", "85,00000000"},
                                                {"0,26", "22.794", "85,00000000"},
                                                {"0,26", "17,1", "56.695"},
                                                {"0,26", "17,1", "113.305"}}));
}

// Which of N strata of [0, 1) the fraction u lies in.
uint64_t Stratum(double u, uint64_t n) {
  // The upper end of a range gives u = 1, which would index one past the last stratum; with n =
  // 200 it is put into 199. u must not be negative, since converting a negative double to an
  // unsigned integer is undefined.
  return std::min<uint64_t>(n - 1, static_cast<uint64_t>(u * static_cast<double>(n)));
}

TEST(RunPlan, LatinHypercubeHitsEveryStratumOnce) {
  const uint64_t n = 200;
  const TRunPlan plan(
      Parse("vary EdSpeed range 2 4 3\nvary EdTcVRot log 0.1 1000 2\nvary CbWave 0 1\n"
            "vary Seed range 1 3 3\ncombine lhs 200 42\nstep\n"));
  ASSERT_EQ(plan.Count(), n);
  std::vector<int> linear(n), geometric(n);
  std::map<std::string, int> box, seed;
  for (uint64_t k = 0; k < n; ++k) {
    const TTexts v = plan.Values(k);
    const double speed = Number(v[0]);
    const double tc = Number(v[1]);
    // The bounds are asserted before the counters are touched, because a value outside them would
    // give Stratum a fraction outside [0, 1].
    ASSERT_TRUE(speed >= 2 && speed <= 4) << v[0];
    ASSERT_TRUE(tc >= 0.1 && tc <= 1000) << v[1];
    ++linear[Stratum((speed - 2) / 2, n)];
    // The logarithmic axis is divided evenly in its exponent: 0.1 to 1000 spans a factor of 1e4,
    // so a value of 10 lies halfway along it.
    ++geometric[Stratum(std::log(tc / 0.1) / std::log(1e4), n)];
    ++box[v[2]];
    ++seed[v[3]];
  }
  // There are as many runs as strata, so n counters equal to 1 mean that no stratum is empty and
  // none is hit twice.
  EXPECT_EQ(std::count(linear.begin(), linear.end(), 1), static_cast<long>(n));
  EXPECT_EQ(std::count(geometric.begin(), geometric.end(), 1), static_cast<long>(n));
  // Discrete axes share the runs as evenly as the numbers allow.
  EXPECT_EQ(box, (std::map<std::string, int>{{"0", 100}, {"1", 100}}));
  // 200 runs over three values leave two over after 66 each, so two of the values get 67.
  EXPECT_EQ(seed, (std::map<std::string, int>{{"1", 67}, {"2", 67}, {"3", 66}}));
}

TEST(RunPlan, LatinHypercubeIsFixedBySeed) {
  const std::string axes = "vary EdSpeed range 2 4 2\nvary EdTcTrnChange log 0.01 10 2\nvary Vane USU USD\n";
  // Three kinds of axis are used, linear, logarithmic and listed, so the fixed values below cover
  // the mapping of each.
  const TRunPlan a(Parse(axes + "combine lhs 4 7\nstep\n"));
  const TRunPlan b(Parse(axes + "combine lhs 4 7\nstep\n"));
  const TRunPlan c(Parse(axes + "combine lhs 4 8\nstep\n"));
  EXPECT_EQ(AllRuns(a), AllRuns(b));
  EXPECT_NE(AllRuns(a), AllRuns(c));
  // The runs themselves, so that a change of generator or mapping shows: these are what every
  // platform must produce for this seed.
  // Each point is typed at its field's decimals (EdSpeed three, EdTcTrnChange four).
  EXPECT_EQ(AllRuns(a), (std::vector<TTexts>{{"2.336", "0.0114", "USD"},
                                             {"2.908", "0.3378", "USU"},
                                             {"3.021", "0.0803", "USU"},
                                             {"3.874", "2.3431", "USD"}}));
}

TEST(RunPlan, AnyRunWithoutTheOthers) {
  // A million runs, and none computed before it is asked for.
  const TRunPlan plan(Parse("vary EdSpeed range 1 2 1000\nvary EdHeel range 0 999 1000\nstep\n"));
  ASSERT_EQ(plan.Count(), 1000000u);
  EXPECT_EQ(plan.Values(999999), (TTexts{"2", "999"}));
  // 1001 = 1 * 1000 + 1 takes the second value of both axes. The speed step is 1/999, so the
  // second speed is 1.001001..., typed as 1.001.
  EXPECT_EQ(plan.Values(1001), (TTexts{"1.001", "1"}));
  // The vector starts with more elements than there are axes, so ValuesInto must shrink it as well
  // as overwrite it, or the old "z" would remain.
  std::vector<std::string> reused{"x", "y", "z"};
  plan.ValuesInto(0, reused);
  EXPECT_EQ(reused, (TTexts{"1", "0"}));
}

TEST(RunPlan, SobolRunsInSaltelliOrder) {
  // Per base sample: A, AB^1 .. AB^3, B; AB^i is A with axis i from B.
  const TRunPlan plan(Parse(
      "vary EdSpeed range 1 6 2\nvary EdTcVRot log 0.5 10 2\nvary EdHeel range 0 20 2\ncombine sobol 8 5\nstep\n"));
  // Each of the 8 base samples takes 3 + 2 runs, one for A, one for B and one for each axis.
  // Sample j therefore starts at run j * 5 and its B is at offset 4.
  ASSERT_EQ(plan.Count(), 40u);
  ASSERT_NE(plan.Saltelli(), nullptr);
  for (uint64_t j = 0; j < 8; ++j) {
    const TTexts a = plan.Values(j * 5), b = plan.Values(j * 5 + 4);
    for (size_t i = 0; i < 3; ++i) {
      // If A and B agreed on an axis, the exchange tested below would change nothing and could not
      // show which axis was taken from B.
      EXPECT_NE(a[i], b[i]);
      TTexts ab = a;
      ab[i] = b[i];
      EXPECT_EQ(plan.Values(j * 5 + 1 + i), ab) << "sample " << j << " axis " << i;
    }
  }
  // With second order BA^i follows: B with axis i from A.
  const TRunPlan second(Parse("vary EdSpeed range 1 6 2\nvary EdHeel range 0 20 2\ncombine sobol 2 5 second\nstep\n"));
  // Second order adds one run per axis, so two axes take 2 * 2 + 2 = 6 runs for each base sample.
  ASSERT_EQ(second.Count(), 12u);
  for (uint64_t j = 0; j < 2; ++j) {
    const TTexts a = second.Values(j * 6), b = second.Values(j * 6 + 5);
    // With only two axes, B with one axis from A equals A with the other axis from B. That is why
    // offsets 1 and 4 hold the same values, and offsets 2 and 3 as well.
    EXPECT_EQ(second.Values(j * 6 + 1), (TTexts{b[0], a[1]}));
    EXPECT_EQ(second.Values(j * 6 + 2), (TTexts{a[0], b[1]}));
    EXPECT_EQ(second.Values(j * 6 + 3), (TTexts{a[0], b[1]}));
    EXPECT_EQ(second.Values(j * 6 + 4), (TTexts{b[0], a[1]}));
  }
}

TEST(RunPlan, SobolValuesAreBalancedAtPowersOfTwo) {
  // The A and the B runs of 16 base samples put one value of each axis into each sixteenth of
  // its range: linearly for range, logarithmically for log.
  const uint64_t n = 16;
  const TRunPlan plan(Parse("vary EdHeel range -30 90 2\nvary EdTcVRot log 0.01 1000 2\ncombine sobol 16 123\nstep\n"));
  // Two axes make four runs per base sample, with A at offset 0 and B at offset 3. Each set is
  // counted by itself, since balance of the two together would not prove it for either.
  for (uint64_t role : {0u, 3u}) {
    std::vector<int> linear(n), geometric(n);
    for (uint64_t j = 0; j < n; ++j) {
      const TTexts v = plan.Values(j * 4 + role);
      const double heel = Number(v[0]), tc = Number(v[1]);
      ASSERT_TRUE(heel > -30 && heel < 90) << v[0];
      ASSERT_TRUE(tc > 0.01 && tc < 1000) << v[1];
      // A sixteenth of -30 to 90 is 7.5 wide, so a heel of 0 gives 30 / 120 * 16 = 4. The
      // logarithmic axis spans 1e5 and is split by exponent in the same way.
      ++linear[Stratum((heel + 30) / 120, n)];
      ++geometric[Stratum(std::log(tc / 0.01) / std::log(1e5), n)];
    }
    EXPECT_EQ(std::count(linear.begin(), linear.end(), 1), static_cast<long>(n)) << "role " << role;
    EXPECT_EQ(std::count(geometric.begin(), geometric.end(), 1), static_cast<long>(n)) << "role " << role;
  }
}

TEST(RunPlan, MorrisTrajectoriesOnTheGrid) {
  // Four levels: 0, 10, 20, 30 and 0.1, 1, 10, 100 (up to the typing); consecutive runs of a
  // trajectory differ in one axis, by two levels.
  const TRunPlan plan(
      Parse("vary EdHeel range 0 30 2\nvary EdTcVRot log 0.1 100 2\nvary EdSpeed range 1 7 2\n"
            "combine morris 6 9\nstep\n"));
  // A trajectory over three axes has a starting run and one step for each axis, so 6 trajectories
  // make 6 * 4 runs.
  ASSERT_EQ(plan.Count(), 24u);
  ASSERT_NE(plan.Morris(), nullptr);
  const std::vector<std::vector<double>> grid = {{0, 10, 20, 30}, {0.1, 1, 10, 100}, {1, 3, 5, 7}};
  // The tolerance is relative to the level, which allows for the rounding of logarithmic levels.
  // At level 0 it is zero, so that value must be typed exactly.
  const auto onGrid = [&](size_t axis, const std::string& text) {
    return std::any_of(grid[axis].begin(), grid[axis].end(),
                       [&](double g) { return std::fabs(Number(text) - g) <= 1e-12 * g; });
  };
  for (uint64_t r = 0; r < 6; ++r) {
    for (uint64_t k = 0; k < 4; ++k) {
      const TTexts v = plan.Values(r * 4 + k);
      for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(onGrid(i, v[i])) << v[i];
      // The first run of a trajectory has no predecessor in it; the run before belongs to another
      // trajectory and may differ in several axes.
      if (k == 0) continue;
      const TTexts before = plan.Values(r * 4 + k - 1);
      int changed = 0;
      for (size_t i = 0; i < 3; ++i) changed += before[i] != v[i];
      EXPECT_EQ(changed, 1) << "trajectory " << r << " run " << k;
    }
  }
}

TEST(RunPlan, DesignsAreFixedBySeed) {
  // The runs themselves, so that a change of generator, scrambling or mapping shows.
  const std::string axes = "vary EdSpeed range 1 6 2\nvary EdTcVRot log 0.5 10 2\n";
  // The four rows of a sample are A, A with the speed of B, A with the time constant of B, and B.
  // Row 1 thus joins 5.011 from row 3 with 7.7089 from row 0.
  EXPECT_EQ(AllRuns(TRunPlan(Parse(axes + "combine sobol 2 7\nstep\n"))), (std::vector<TTexts>{{"5.966", "7.7089"},
                                                                                               {"5.011", "7.7089"},
                                                                                               {"5.966", "3.4378"},
                                                                                               {"5.011", "3.4378"},
                                                                                               {"2.299", "1.3908"},
                                                                                               {"1.57", "1.3908"},
                                                                                               {"2.299", "0.796"},
                                                                                               {"1.57", "0.796"}}));
  // The four levels of 1 to 6 are 1, 2.667, 4.333 and 6, so the step from 1 to 4.333 is two
  // levels. On the logarithmic axis two levels are a factor of 20^(2/3), which takes 10 to 1.3572.
  EXPECT_EQ(AllRuns(TRunPlan(Parse(axes + "combine morris 2 7\nstep\n"))),
            (std::vector<TTexts>{
                {"1", "10"}, {"4.333", "10"}, {"4.333", "1.3572"}, {"1", "1.3572"}, {"1", "10"}, {"4.333", "10"}}));
  EXPECT_NE(AllRuns(TRunPlan(Parse(axes + "combine sobol 2 7\nstep\n"))),
            AllRuns(TRunPlan(Parse(axes + "combine sobol 2 8\nstep\n"))));
}

// The probes of a search depend on the answers to earlier ones, so there is no list of runs to
// count in advance.
TEST(RunPlan, SearchHasNoRuns) { EXPECT_EQ(TRunPlan(Parse("search EdSpeed 1 2\nstep\n")).Count(), 0u); }

TEST(PlanListing, GridZipOatLhsAndSearch) {
  TStudy study = Parse("vary EdSpeed range 2 3 2\nvary Vane USU USD\nstep\n");
  EXPECT_EQ(PlanListing(study, TRunPlan(study)),
            "4 runs: grid of EdSpeed (range 2 to 3, 2 values) x Vane (2 values)\n"
            "run 0: EdSpeed=2 Vane=USU\n"
            "run 1: EdSpeed=2 Vane=USD\n"
            "run 2: EdSpeed=3 Vane=USU\n"
            "run 3: EdSpeed=3 Vane=USD\n");
  study = Parse("vary Seed 1 2\nvary EdTcVRot log 1 100 2\ncombine zip\nstep\n");
  EXPECT_EQ(PlanSummary(study), "2 runs: zip of Seed (2 values), EdTcVRot (log 1 to 100, 2 values)\n");
  study = Parse("vary EdTcVRot\ncombine oat 10\nstep\n");
  // The listing is the summary line followed by one line per run; where only the wording of the
  // first line matters, the cases below compare PlanSummary alone.
  EXPECT_EQ(PlanListing(study, TRunPlan(study)),
            "3 runs: the base run, then EdTcVRot one at a time at -10 % and +10 % of the initial value\n"
            "run 0: EdTcVRot=3\nrun 1: EdTcVRot=2.7\nrun 2: EdTcVRot=3.3\n");
  // The combine line comes before the axis here, so the order of the two does not matter. One run
  // and one value also check the singular forms.
  study = Parse("combine lhs 1 5\nvary EdSpeed 3\nstep\n");
  EXPECT_EQ(PlanListing(study, TRunPlan(study)),
            "1 run: Latin hypercube from seed 5 over EdSpeed (1 value)\nrun 0: EdSpeed=3\n");
  // The tolerance and the number of probes are not given, so the text shows the defaults, 0.001
  // and 4.
  study = Parse("search EdTcTrnChange 0,01 10\nstep\n");
  EXPECT_EQ(PlanListing(study, TRunPlan(study)),
            "search EdTcTrnChange from 0.01 to 10 to a relative tolerance of 0.001, 4 probes a round\n");
  // The file's numbers in plain form, as the values are typed.
  study = Parse("search EdSpeed 0.0005 0,0015 0.0001\nstep\n");
  EXPECT_EQ(PlanSummary(study),
            "search EdSpeed from 0.0005 to 0.0015 to a relative tolerance of 0.0001, 4 probes a round\n");
  study = Parse("vary EdHeel range -0.0004 0.0004 3\nstep\n");
  EXPECT_EQ(PlanSummary(study), "3 runs: grid of EdHeel (range -0.0004 to 0.0004, 3 values)\n");
  study = Parse("step\n");
  EXPECT_EQ(PlanListing(study, TRunPlan(study)), "1 run: the script alone\nrun 0:\n");
  study = Parse("vary EdSpeed range 1 6 2\nvary EdTcVRot log 0.5 10 2\ncombine sobol 1 3\nstep\n");
  EXPECT_EQ(PlanSummary(study),
            "4 runs: Sobol indices from 1 base sample of seed 3 over EdSpeed (range 1 to 6), EdTcVRot (log 0.5 to "
            "10)\n");
  // One axis with second order takes 2 * 1 + 2 = 4 runs per base sample, so 8 samples make 32.
  study = Parse("vary EdSpeed range 1 6 2\ncombine sobol 8 3 second\nstep\n");
  EXPECT_EQ(PlanSummary(study),
            "32 runs: Sobol indices of first, second and total order from 8 base samples of seed 3 over EdSpeed "
            "(range 1 to 6)\n");
  // The numbers after morris are trajectories, seed and levels, and one axis needs two runs per
  // trajectory: 5 * 2 = 10.
  study = Parse("vary EdSpeed range 1 6 2\ncombine morris 5 0 6\nstep\n");
  EXPECT_EQ(PlanSummary(study),
            "10 runs: Morris elementary effects from 5 trajectories on 6 levels of seed 0 over EdSpeed (range 1 to "
            "6)\n");
}

}  // namespace

namespace {

TEST(RunFileName, ReplacesEveryPlaceholder) {
  EXPECT_EQ(RunFileName("run{run}.csv", 17), "run17.csv");
  EXPECT_EQ(RunFileName("{run}/{run}.svg", 0), "0/0.svg");
  EXPECT_EQ(RunFileName("plain.csv", 3), "plain.csv");
  // Only the complete {run} is replaced. A similar or unclosed brace stays as it is and is not an
  // error.
  EXPECT_EQ(RunFileName("{ru}{run", 3), "{ru}{run");
  EXPECT_EQ(RunFileName("", 3), "");
}

}  // namespace
