#pragma once

#include <vector>

#include "host/pdf/content/operations.h"

namespace ravelo::pdfhost {

// The stack of q and Q. Far deeper than any viewer goes, it only counts, so that a content of
// nothing but q costs no memory.
template <typename State>
class SavedStates {
 public:
  // Takes any operation, and heeds those two.
  void Follow(const Operation& operation, State& state) {
    if (operation.name == "q") {
      if (++depth_ <= kDeepest) states_.push_back(state);
    } else if (operation.name == "Q" && depth_ > 0) {
      if (--depth_ >= kDeepest) return;
      state = states_.back();
      states_.pop_back();
    }
  }

 private:
  static constexpr size_t kDeepest = 4096;

  std::vector<State> states_;
  size_t depth_ = 0;
};

}  // namespace ravelo::pdfhost
