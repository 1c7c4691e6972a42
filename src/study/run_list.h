#pragma once
// The runs a study still has to run, in increasing order: the runs of a shard (K, K + N, K + 2N
// ... below the plan's count), less those found done (a resumed study's rows). It holds a bit per
// run of the shard and a count per 64 of them, never a list of run numbers, so that its memory
// stays a small fraction of a byte per run whatever is done; the j-th run to do is found by a
// binary search over the counts.

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class TRunList {
 public:
  // Every run of shard `shard` of `shards` (shard < shards) of a plan of `count` runs.
  TRunList(uint64_t count, uint64_t shard, uint64_t shards);

  // The runs of the shard, done or not.
  uint64_t ShardSize() const { return FShardSize; }
  // The p-th run of the shard (p < ShardSize()).
  uint64_t ShardRun(uint64_t p) const { return FShard + p * FShards; }
  // Whether `run` belongs to the shard.
  bool InShard(uint64_t run) const { return run < FCount && run % FShards == FShard; }

  // Takes `run`, a run of the shard, off the list.
  void MarkDone(uint64_t run);
  bool IsDone(uint64_t run) const;

  // The runs left to do, and the j-th of them (j < Size()), in increasing order. At may be called
  // from several threads at once (the workers of a pool), once nothing is marked any more.
  uint64_t Size() const { return FShardSize - FDone; }
  uint64_t At(uint64_t j) const;

 private:
  void BuildIndex() const;

  uint64_t FCount, FShard, FShards, FShardSize;
  uint64_t FDone = 0;
  std::vector<uint64_t> FDoneBits;  // bit p: the p-th run of the shard is done
  // Runs to do before each word of FDoneBits, rebuilt when a run was marked since.
  mutable std::vector<uint64_t> FToDoBefore;
  mutable bool FIndexed = false;
  std::shared_ptr<std::mutex> FIndexLock = std::make_shared<std::mutex>();
};
