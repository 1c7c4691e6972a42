#pragma once
// TDS, one recorded sample of five angles in degrees, and TDScol, the history, oldest first.
// Clear keeps the storage, so a history that wraps at the chart width stops allocating. What
// each member is, and how files, the chart and the panel show it, is in sample_columns.h.

#include <cstddef>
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
  // Appends a new zeroed sample and returns it (valid until the next Add or Clear).
  TDS& Add() { return FItems.emplace_back(); }
  const TDS& Items(size_t index) const { return FItems[index]; }
  size_t Count() const { return FItems.size(); }
  void Clear() { FItems.clear(); }

 private:
  std::vector<TDS> FItems;
};
