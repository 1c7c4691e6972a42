#include "samples.h"

#include <atomic>

uint64_t TDScol::NewEdition() noexcept {
  // Shared by the histories of every thread's forms (a study runs one per worker).
  static std::atomic<uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}
