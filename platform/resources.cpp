/*
 * Reads the files in a module's resource section. Load gets the whole module into memory, Parse
 * checks its table of entries and Find searches that table in order. Entries are views into the
 * one string that File owns, so lookups copy nothing. A single bad entry rejects the module.
 */
#include "platform/resources.h"

#include <cstring>
#include <optional>

#include "platform/module.h"
#include "platform/module_file.h"

namespace ravelo {
namespace {

// Far above the largest language or skin module, and small enough to read whole.
constexpr size_t kLargestResourceModule = 64 << 20;

constexpr size_t kNumberBytes = sizeof(uint64_t);
// 16 bytes of type and three numbers of 8 make 40.
constexpr size_t kEntryBytes = kResourceTypeBytes + 3 * kNumberBytes;

// Copies because a number may lie at an unaligned offset. The caller has checked that 8 bytes are
// there.
uint64_t ReadNumber(std::string_view bytes, size_t offset) {
  uint64_t number;
  std::memcpy(&number, bytes.data() + offset, sizeof number);
  return number;
}

}  // namespace

ResourceModule ResourceModule::Load(std::u16string_view path) {
  std::optional<ModuleFileStart> start = ReadModuleFileStart(path, kLargestResourceModule);
  // Fewer bytes than the file's size are only its beginning, and resources could lie past the end.
  if (!start || start->bytes.size() != start->size) return {};
  return Parse(std::move(start->bytes));
}

ResourceModule ResourceModule::Parse(std::string bytes) {
  // The string moves to its final place before any view of it is taken; moving it later could
  // leave the views dangling.
  auto file = std::make_shared<File>(File{std::move(bytes), {}});
  const std::string_view section = FindModuleSection(file->bytes, kResourceSection);
  if (section.size() < kNumberBytes) return {};
  const uint64_t count = ReadNumber(section, 0);
  // Dividing avoids a product that a huge count would overflow: a section of 100 bytes has room
  // for (100 - 8) / 40 = 2 entries.
  if (count > (section.size() - kNumberBytes) / kEntryBytes) return {};

  file->entries.reserve(count);
  for (size_t at = kNumberBytes; at < kNumberBytes + count * kEntryBytes; at += kEntryBytes) {
    const std::string_view type = section.substr(at, kResourceTypeBytes);
    const uint64_t offset = ReadNumber(section, at + kResourceTypeBytes + kNumberBytes);
    const uint64_t size = ReadNumber(section, at + kResourceTypeBytes + 2 * kNumberBytes);
    // A type needs a zero within its 16 bytes, so it has at most 15 characters. The offset is
    // checked first, which keeps the subtraction from wrapping.
    if (type.find('\0') == std::string_view::npos || offset > section.size() ||
        size > section.size() - offset) {
      return {};
    }
    file->entries.push_back({type.substr(0, type.find('\0')),
                             static_cast<int64_t>(ReadNumber(section, at + kResourceTypeBytes)),
                             section.substr(offset, size)});
  }
  ResourceModule module;
  module.file_ = std::move(file);
  return module;
}

std::string_view ResourceModule::Find(std::string_view type, int id) const {
  if (!file_) return {};
  for (const Entry& entry : file_->entries) {
    if (entry.type == type && entry.id == id) return entry.bytes;
  }
  return {};
}

}  // namespace ravelo
