/*
 * Keeps timed copies of the form's samples. Both entry points call Follow first, which restarts
 * the count when the history's edition has changed; only then can the count be compared with the
 * history's.
 */
#include "sample_store.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {
constexpr size_t kFirstCapacity = 1024;
}  // namespace

void TSampleStore::Follow(const TDScol& history) {
  if (history.Edition() == FEdition) return;
  FEdition = history.Edition();
  FCount = 0;
  // Rows a snapshot still shows are left to it.
  if (FRows && FRows.use_count() > 1) FRows.reset();
}

void TSampleStore::Heard(const TDScol& history, Extended time, const TDS& sample) {
  Follow(history);
  if (!FRows || FCount == FRows->Capacity()) {
    // Capacity goes 1024, 2048, 4096; the old block is replaced, not resized, so a snapshot's
    // pointer into it stays good.
    auto grown = std::make_shared<TZeroedRows>(std::max(kFirstCapacity, FRows ? 2 * FRows->Capacity() : 0));
    if (FCount > 0) std::memcpy(grown->Data(), FRows->Data(), FCount * sizeof(TSampleRow));
    FRows = std::move(grown);
  }
  FillRow(FRows->Data()[FCount++], time, sample);
}

TSampleStore::TSnapshot TSampleStore::Snapshot(const TDScol& history) {
  Follow(history);
  if (FCount != history.Count()) {
    throw std::logic_error("the panel's samples and their times are out of step");
  }
  if (FCount == 0) return {};
  return {FRows, FCount};
}
