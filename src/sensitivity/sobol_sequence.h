#pragma once
// A scrambled Sobol sequence in the unit cube: the points of Boost.Random's `sobol` generator
// (Joe and Kuo's direction numbers, up to kMaxSobolDimension coordinates), each coordinate
// scrambled by Owen's nested uniform scrambling drawn from a seed. Unscrambled points converge
// visibly worse in a variance-based analysis; the scrambling keeps what makes the sequence
// good: among the first 2^m points (and every following block of 2^m) each coordinate has
// exactly one point in each of the 2^m intervals [k 2^-m, (k+1) 2^-m), and any two coordinates
// are balanced as the unscrambled sequence is.
//
// Point 0 is the sequence's point at the origin (which the generator itself skips), so that the
// first 2^m points are a whole net. Any point is computed without the others, from a const
// sequence, on any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The dimensions of Boost's table of direction numbers.
inline constexpr size_t kMaxSobolDimension = 3667;

class TScrambledSobol {
 public:
  // 1 <= dimension <= kMaxSobolDimension; the scrambling of each coordinate from `seed`.
  TScrambledSobol(size_t dimension, uint64_t seed);
  ~TScrambledSobol();
  TScrambledSobol(const TScrambledSobol&);
  TScrambledSobol& operator=(const TScrambledSobol&);

  size_t Dimension() const { return FKeys.size(); }

  // The coordinates of point `index` (from 0), each inside (0, 1), into `point` (Dimension()
  // values).
  void PointInto(uint64_t index, std::span<double> point) const;
  // The unscrambled point as 64-bit fractions of 1 (coordinate c is point[c] / 2^64).
  void RawPointInto(uint64_t index, std::span<uint64_t> point) const;

  // The Owen scrambling of one 64-bit fraction under `key`: bit k from the top is flipped by a
  // random bit drawn from the key and the k bits above it (the bits below 2^-53 are left, as a
  // double takes 53).
  static uint64_t Scrambled(uint64_t fraction, uint64_t key);

 private:
  struct TEngine;
  std::unique_ptr<const TEngine> FEngine;  // the generator positioned at its start, copied per point
  std::vector<uint64_t> FKeys;             // one scrambling key per coordinate
};
