// What this machine and this process can give to work that runs side by side.
#pragma once

#include <cstdint>

namespace ravelo {

// The cores that this process may run on; at least 1.
unsigned UsableCores();

// The memory, in bytes, that can still be taken without pushing other programs out.
uint64_t AvailableMemory();

// The most address space, in bytes, that this process may take; 0 when nothing limits it.
uint64_t AddressSpaceLimit();

}  // namespace ravelo
