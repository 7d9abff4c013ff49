// What can be told of a module file from its bytes alone, before anything of it is loaded or run.
#pragma once

#include <cstdint>
#include <string_view>

namespace ravelo {

// The bytes at the start of a module that CheckModuleHead needs: the file header and the program
// headers. No module that a linker writes has them further in.
inline constexpr size_t kModuleHeadBytes = 64 * 1024;

// True when `head`, the first bytes of a file of `file_size` bytes, begins a shared library of this
// machine's class, byte order and architecture whose program headers, segments and section headers
// all lie within the file. The loader maps the segments straight from the file, so a module cut
// short would fault on the first touch of a missing page instead of failing to load.
bool CheckModuleHead(std::string_view head, uint64_t file_size);

// The bytes of the named section of a whole module file, or empty when the file does not pass
// CheckModuleHead, has no such section, or its section table points outside the file.
std::string_view FindModuleSection(std::string_view file, std::string_view name);

}  // namespace ravelo
