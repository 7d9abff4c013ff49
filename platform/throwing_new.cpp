// Compiled into each program that allocates with mimalloc (cmake/compiler.cmake), not into the
// platform's library. That allocator's own operator new cannot see a new handler and ends the
// process when memory runs out; these throw std::bad_alloc instead, so that a failed allocation
// ends one file or one job with its reason. The allocator's operator delete frees what they return.
#include <cstdlib>
#include <new>

// NOLINTBEGIN(cppcoreguidelines-no-malloc, hicpp-no-malloc)
void* operator new(std::size_t size) {
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return operator new(size); }

void* operator new(std::size_t size, std::align_val_t alignment) {
  // The size is to be a multiple of the alignment.
  const auto align = static_cast<std::size_t>(alignment);
  const std::size_t rounded = size == 0 ? align : (size + align - 1) / align * align;
  if (void* block = std::aligned_alloc(align, rounded)) return block;
  throw std::bad_alloc();
}

void* operator new[](std::size_t size, std::align_val_t alignment) {
  return operator new(size, alignment);
}
// NOLINTEND(cppcoreguidelines-no-malloc, hicpp-no-malloc)
