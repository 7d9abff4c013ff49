#pragma once

#include "ravelo/batch.h"

namespace ravelo {

// What BatchInitial fills the batch interface with.
extern const BatchInterface kBatchEntries;

}  // namespace ravelo
