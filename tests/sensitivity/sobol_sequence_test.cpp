// The scrambled Sobol points: the generator's sequence with the origin first, each coordinate
// stratified at every power of two in every block (scrambled or not), the scrambling drawn
// from the seed alone.

#include "sobol_sequence.h"

#include <gtest/gtest.h>

#include <boost/random/sobol.hpp>
#include <set>
#include <vector>

namespace {

TEST(ScrambledSobol, RawPointsAreTheGeneratorsSequenceAfterTheOrigin) {
  const TScrambledSobol sobol(4, 1);
  boost::random::sobol engine(4);
  std::vector<uint64_t> point(4);
  sobol.RawPointInto(0, point);
  EXPECT_EQ(point, (std::vector<uint64_t>{0, 0, 0, 0}));
  for (uint64_t index = 1; index < 40; ++index) {
    sobol.RawPointInto(index, point);
    for (size_t c = 0; c < 4; ++c) EXPECT_EQ(point[c], engine()) << "point " << index << " coordinate " << c;
  }
  // Point 1 is (1/2, 1/2, ...), point 2 has 3/4 and 1/4 in its first two coordinates.
  sobol.RawPointInto(1, point);
  EXPECT_EQ(point[0], uint64_t{1} << 63);
  sobol.RawPointInto(2, point);
  EXPECT_EQ(point[0], uint64_t{3} << 62);
  EXPECT_EQ(point[1], uint64_t{1} << 62);
}

// Every block of 2^m points, from index block * 2^m, has one point per interval of 2^-m in each
// coordinate.
void ExpectStratified(const TScrambledSobol& sobol, int m, uint64_t block) {
  const uint64_t n = uint64_t{1} << m;
  const size_t d = sobol.Dimension();
  std::vector<std::set<uint64_t>> cells(d);
  std::vector<double> point(d);
  for (uint64_t k = 0; k < n; ++k) {
    sobol.PointInto(block * n + k, point);
    for (size_t c = 0; c < d; ++c) {
      ASSERT_GT(point[c], 0.0);
      ASSERT_LT(point[c], 1.0);
      cells[c].insert(static_cast<uint64_t>(point[c] * static_cast<double>(n)));
    }
  }
  for (size_t c = 0; c < d; ++c) EXPECT_EQ(cells[c].size(), n) << "m " << m << " block " << block << " coordinate " << c;
}

TEST(ScrambledSobol, EveryCoordinateIsStratifiedAtPowersOfTwo) {
  for (uint64_t seed : {0u, 7u, 4294967295u}) {
    const TScrambledSobol sobol(12, seed);
    for (int m = 0; m <= 11; ++m) {
      ExpectStratified(sobol, m, 0);
      ExpectStratified(sobol, m, 1);
    }
    ExpectStratified(sobol, 4, 37);
  }
}

// A two-dimensional projection of the first 2^m points also fills every elementary box of area
// 2^-m that the sequence fills (for the first two coordinates: every box of 2^a by 2^b, a + b =
// m): the scrambling keeps the net.
TEST(ScrambledSobol, TheFirstTwoCoordinatesStayANet) {
  const TScrambledSobol sobol(2, 99);
  const int m = 8;
  const uint64_t n = uint64_t{1} << m;
  std::vector<double> point(2);
  for (int a = 0; a <= m; ++a) {
    std::set<std::pair<uint64_t, uint64_t>> boxes;
    for (uint64_t k = 0; k < n; ++k) {
      sobol.PointInto(k, point);
      boxes.emplace(static_cast<uint64_t>(point[0] * static_cast<double>(uint64_t{1} << a)),
                    static_cast<uint64_t>(point[1] * static_cast<double>(uint64_t{1} << (m - a))));
    }
    EXPECT_EQ(boxes.size(), n) << "boxes of 2^-" << a << " by 2^-" << m - a;
  }
}

TEST(ScrambledSobol, TheSeedAloneChoosesTheScrambling) {
  const TScrambledSobol a(6, 5), b(6, 5), c(6, 6);
  std::vector<double> pa(6), pb(6), pc(6);
  int differ = 0;
  for (uint64_t k = 0; k < 64; ++k) {
    a.PointInto(k, pa);
    b.PointInto(k, pb);
    c.PointInto(k, pc);
    EXPECT_EQ(pa, pb);
    differ += pa != pc;
  }
  EXPECT_EQ(differ, 64);
  // A copy gives the same points.
  const TScrambledSobol copy = a;
  copy.PointInto(17, pb);
  a.PointInto(17, pa);
  EXPECT_EQ(pa, pb);
  // The scrambled origin is no longer the origin.
  a.PointInto(0, pa);
  EXPECT_NE(pa[0], 0x1p-54);
}

TEST(ScrambledSobol, ScramblingIsABijectionOfTheTopBits) {
  // Owen's scrambling permutes the intervals of every level: 256 fractions on the grid of 2^-8
  // go to 256 different intervals of 2^-8.
  std::set<uint64_t> cells;
  for (uint64_t k = 0; k < 256; ++k) cells.insert(TScrambledSobol::Scrambled(k << 56, 12345) >> 56);
  EXPECT_EQ(cells.size(), 256u);
}

TEST(ScrambledSobol, RefusesADimensionOutsideTheTable) {
  EXPECT_THROW(TScrambledSobol(0, 1), std::invalid_argument);
  EXPECT_THROW(TScrambledSobol(kMaxSobolDimension + 1, 1), std::invalid_argument);
  EXPECT_NO_THROW(TScrambledSobol(kMaxSobolDimension, 1));
}

}  // namespace
