/*
 * Keeps a shard's finished runs as bits by position and finds the j-th unfinished run from counts
 * per word. Marking a run makes the counts stale, and the next lookup that needs them rebuilds
 * them under the lock.
 */
#include "run_list.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

// Count 10, shard 1 of 3 gives (10 - 1 - 1) / 3 + 1 = 3 runs: 1, 4 and 7.
TRunList::TRunList(uint64_t count, uint64_t shard, uint64_t shards)
    : FCount(count), FShard(shard), FShards(shards == 0 ? 1 : shards) {
  // Counted without stepping past the count, so that no index wraps however large N is.
  FShardSize = FShard < FCount ? (FCount - FShard - 1) / FShards + 1 : 0;
}

void TRunList::MarkDone(uint64_t run) {
  if (!InShard(run)) throw std::out_of_range("a run of another shard marked done");
  const uint64_t p = (run - FShard) / FShards;
  if (FDoneBits.empty()) FDoneBits.assign((FShardSize + 63) / 64, 0);
  uint64_t& word = FDoneBits[p / 64];
  const uint64_t bit = uint64_t{1} << (p % 64);
  // A run marked twice must count once, or Size() would come out too small.
  if (word & bit) return;
  word |= bit;
  ++FDone;
  std::lock_guard<std::mutex> guard(*FIndexLock);
  FIndexed = false;
}

bool TRunList::IsDone(uint64_t run) const {
  if (!InShard(run) || FDoneBits.empty()) return false;
  const uint64_t p = (run - FShard) / FShards;
  return (FDoneBits[p / 64] >> (p % 64)) & 1;
}

void TRunList::BuildIndex() const {
  FToDoBefore.resize(FDoneBits.size());
  uint64_t todo = 0;
  for (size_t w = 0; w < FDoneBits.size(); ++w) {
    FToDoBefore[w] = todo;
    // The last word may be partly used: with 70 runs, word 1 holds 6.
    const uint64_t inWord = std::min<uint64_t>(64, FShardSize - 64 * w);
    todo += inWord - static_cast<uint64_t>(std::popcount(FDoneBits[w]));
  }
  FIndexed = true;
}

uint64_t TRunList::At(uint64_t j) const {
  if (j >= Size()) throw std::out_of_range("past the runs to do");
  // The bitmap is still empty here, so there is no word to search.
  if (FDone == 0) return ShardRun(j);
  {
    std::lock_guard<std::mutex> guard(*FIndexLock);
    if (!FIndexed) BuildIndex();
  }
  // The last word with fewer than j + 1 runs to do before it holds the j-th.
  const size_t w =
      static_cast<size_t>(std::upper_bound(FToDoBefore.begin(), FToDoBefore.end(), j) - FToDoBefore.begin() - 1);
  uint64_t left = j - FToDoBefore[w];
  // Unused bits past the shard's end also look undone, but j < Size() stops the search before
  // them.
  uint64_t todo = ~FDoneBits[w];
  while (left > 0) {
    todo &= todo - 1;  // drop the lowest run to do
    --left;
  }
  return ShardRun(64 * w + static_cast<uint64_t>(std::countr_zero(todo)));
}
