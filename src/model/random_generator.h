#pragma once
// The program's one random generator: a 32-bit linear congruential sequence seeded with 0 at
// start, so every run draws the same numbers unless a script or a study sets another seed.

#include <cstdint>

// The largest seed: a seed is the generator's 32-bit state.
inline constexpr uint64_t kMaxSeed = 4294967295u;

class TRandomGenerator {
 public:
  // seed = seed * 134775813 + 1 (mod 2^32); the result is the upper 32 bits of range * seed,
  // range taken as unsigned, read as a signed number: 0..range-1 for 1 <= range < 2^31.
  int32_t Random(int32_t range) {
    FSeed = FSeed * 134775813u + 1u;
    const uint64_t product = static_cast<uint64_t>(static_cast<uint32_t>(range)) * FSeed;
    return static_cast<int32_t>(static_cast<uint32_t>(product >> 32));
  }
  uint32_t Seed() const { return FSeed; }
  // The next draw continues from `seed` as if the sequence had reached it.
  void SetSeed(uint32_t seed) { FSeed = seed; }

 private:
  uint32_t FSeed = 0;
};
