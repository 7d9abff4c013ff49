#pragma once

#include "platform/dialogs.h"

namespace ravelo {

// Shows a condition that should have held and did not. The work goes on.
inline void InternalCheck(bool holds, const char16_t* condition) {
  if (!holds) ShowMessageBox({.text = condition});
}

}  // namespace ravelo
