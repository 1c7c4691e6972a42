#pragma once
// TDS, one recorded sample of five angles in degrees, and TDScol, the history, oldest first.
// Clear keeps the storage, so a history that wraps at the chart width stops allocating. What
// each member is, and how files, the chart and the panel show it, is in sample_columns.h.
// A sample is filled by whoever added it, at once, and never changes afterwards: a history
// changes only by Add at its end, by Clear and by being assigned to.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "extended.h"

struct TDS {
  Extended VaneRot = 0;
  Extended ServoRot = 0;
  Extended RudderRot = 0;
  Extended Course = 0;
  Extended Heel = 0;
};

class TDScol {
 public:
  TDScol() : FEdition(NewEdition()) {}
  TDScol(const TDScol& other) : FItems(other.FItems), FEdition(NewEdition()) {}
  TDScol(TDScol&& other) noexcept : FItems(std::move(other.FItems)), FEdition(NewEdition()) {
    other.FEdition = NewEdition();
  }
  TDScol& operator=(const TDScol& other) {
    FItems = other.FItems;
    FEdition = NewEdition();
    return *this;
  }
  TDScol& operator=(TDScol&& other) noexcept {
    FItems = std::move(other.FItems);
    FEdition = NewEdition();
    other.FEdition = NewEdition();
    return *this;
  }

  // Appends a new zeroed sample and returns it (valid until the next Add or Clear).
  TDS& Add() { return FItems.emplace_back(); }
  const TDS& Items(size_t index) const { return FItems[index]; }
  size_t Count() const { return FItems.size(); }
  void Clear() {
    FItems.clear();
    FEdition = NewEdition();
  }
  // A number that names what the history holds, up to the samples added at its end since: a
  // new one at construction and at every Clear, copy, move and assignment, never the same for
  // two histories in one process. While it stays, the samples a reader saw are still there,
  // unchanged (the headless paint remembers by it which samples it has mapped).
  uint64_t Edition() const { return FEdition; }

 private:
  static uint64_t NewEdition() noexcept;

  std::vector<TDS> FItems;
  uint64_t FEdition;
};
