#include "sobol_sequence.h"

#include <boost/random/sobol.hpp>
#include <stdexcept>

#include "split_mix.h"

struct TScrambledSobol::TEngine {
  explicit TEngine(size_t dimension) : Sobol(dimension) {}
  boost::random::sobol Sobol;
};

TScrambledSobol::TScrambledSobol(size_t dimension, uint64_t seed) {
  if (dimension < 1 || dimension > kMaxSobolDimension) throw std::invalid_argument("Sobol dimension out of range");
  FEngine = std::make_unique<const TEngine>(dimension);
  TSplitMix64 keys(seed);
  for (size_t c = 0; c < dimension; ++c) FKeys.push_back(keys.Next());
}

TScrambledSobol::~TScrambledSobol() = default;

TScrambledSobol::TScrambledSobol(const TScrambledSobol& other)
    : FEngine(std::make_unique<const TEngine>(*other.FEngine)), FKeys(other.FKeys) {}

TScrambledSobol& TScrambledSobol::operator=(const TScrambledSobol& other) {
  if (this != &other) {
    FEngine = std::make_unique<const TEngine>(*other.FEngine);
    FKeys = other.FKeys;
  }
  return *this;
}

void TScrambledSobol::RawPointInto(uint64_t index, std::span<uint64_t> point) const {
  if (index == 0) {
    for (uint64_t& x : point) x = 0;
    return;
  }
  // The generator's n-th point is the sequence's (n + 1)-th: it leaves out the origin.
  boost::random::sobol engine = FEngine->Sobol;
  engine.seed(index - 1);
  for (uint64_t& x : point) x = engine();
}

uint64_t TScrambledSobol::Scrambled(uint64_t fraction, uint64_t key) {
  constexpr uint64_t kGolden = 0x9E3779B97F4A7C15ull;
  uint64_t flips = 0;
  for (int k = 0; k < 53; ++k) {
    // The node of the binary tree of intervals that holds the fraction at depth k: its k top
    // bits below a leading one, unique over all depths.
    const uint64_t prefix = k == 0 ? 0 : fraction >> (64 - k);
    const uint64_t node = (uint64_t{1} << k) | prefix;
    flips |= (TSplitMix64::Mix(key + node * kGolden) >> 63) << (63 - k);
  }
  return fraction ^ flips;
}

void TScrambledSobol::PointInto(uint64_t index, std::span<double> point) const {
  std::vector<uint64_t> raw(point.size());
  RawPointInto(index, raw);
  for (size_t c = 0; c < point.size(); ++c) {
    // The middle of the 2^-53 interval the scrambled fraction falls in: never 0, never 1.
    point[c] = (static_cast<double>(Scrambled(raw[c], FKeys[c]) >> 11) + 0.5) * 0x1p-53;
  }
}
