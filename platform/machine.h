// What this machine and this process can give to work that runs side by side.
#pragma once

#include <cstdint>

namespace ravelo {

// Sanitizers reserve far more address space than they use, so no limit is set on it under them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The cores that this process may run on; at least 1.
unsigned UsableCores();

// The memory that the machine has, in bytes.
uint64_t MachineMemory();
// The address space to allow a process that may take a 1/`share` of the machine's memory: never
// less than 4 GB, since threads, libraries and allocators reserve much more than they touch.
uint64_t AddressSpaceForShare(unsigned share);

// The memory, in bytes, that can still be taken without pushing other programs out.
uint64_t AvailableMemory();

// The most address space, in bytes, that this process may take; 0 when nothing limits it.
uint64_t AddressSpaceLimit();

// For a program to call first: an allocation that finds no memory throws std::bad_alloc (some
// allocators end the process instead), and the address space is held to about the machine's
// memory, so that a run that would take more fails with a reason before the kernel ends a process.
// Where std::bad_alloc meets a frame that may not throw, the program says that memory ran out and
// exits with EXIT_FAILURE, not a signal. A lower limit that is set already stays; under a
// sanitizer, only the first two hold.
void ContainOwnMemory();

// For a program that holds passwords or what they open: it leaves no core dump, and nothing that it
// starts does either, since the limit stays with the children.
void ForbidCoreDumps();

}  // namespace ravelo
