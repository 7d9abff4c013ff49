#include "platform/module_file.h"

#include <elf.h>

#include <bit>
#include <cstring>
#include <optional>

namespace ravelo {
namespace {

static_assert(sizeof(void*) == 8, "modules of this machine are 64-bit");

#if defined(__x86_64__)
constexpr uint16_t kThisMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kThisMachine = EM_AARCH64;
#else
#error "Name this machine's architecture for the module check."
#endif

constexpr unsigned char kThisByteOrder =
    std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;

// Whether [offset, offset + size) lies within the first `limit` bytes, without overflowing.
constexpr bool Within(uint64_t offset, uint64_t size, uint64_t limit) {
  return offset <= limit && size <= limit - offset;
}

template <typename Record>
std::optional<Record> ReadRecord(std::string_view bytes, uint64_t offset) {
  if (!Within(offset, sizeof(Record), bytes.size())) return std::nullopt;
  Record record;
  std::memcpy(&record, bytes.data() + offset, sizeof record);
  return record;
}

bool IsLibraryOfThisMachine(const Elf64_Ehdr& header) {
  return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
         header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == kThisByteOrder &&
         header.e_ident[EI_VERSION] == EV_CURRENT && header.e_type == ET_DYN &&
         header.e_machine == kThisMachine && header.e_version == EV_CURRENT;
}

// A count of 0 with a table means that the count is kept in the first entry, which must be there.
bool SectionTableFits(const Elf64_Ehdr& header, uint64_t file_size) {
  if (header.e_shoff == 0) return header.e_shnum == 0;
  if (header.e_shentsize != sizeof(Elf64_Shdr)) return false;
  const uint64_t entries = header.e_shnum == 0 ? 1 : header.e_shnum;
  return Within(header.e_shoff, entries * sizeof(Elf64_Shdr), file_size);
}

bool SegmentsFit(const Elf64_Ehdr& header, std::string_view head, uint64_t file_size) {
  if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0 ||
      !Within(header.e_phoff, uint64_t{header.e_phnum} * sizeof(Elf64_Phdr), head.size())) {
    return false;
  }
  bool loads = false;
  bool links = false;
  for (uint64_t index = 0; index < header.e_phnum; ++index) {
    const auto segment = ReadRecord<Elf64_Phdr>(head, header.e_phoff + index * sizeof(Elf64_Phdr));
    if (!Within(segment->p_offset, segment->p_filesz, file_size)) return false;
    if (segment->p_type == PT_LOAD) {
      if (segment->p_filesz > segment->p_memsz) return false;
      loads = true;
    }
    links |= segment->p_type == PT_DYNAMIC;
  }
  return loads && links;
}

std::optional<Elf64_Shdr> ReadSection(std::string_view file, const Elf64_Ehdr& header,
                                      uint64_t index) {
  if (index >= header.e_shnum) return std::nullopt;
  return ReadRecord<Elf64_Shdr>(file, header.e_shoff + index * sizeof(Elf64_Shdr));
}

std::string_view SectionBytes(std::string_view file, const Elf64_Shdr& section) {
  if (section.sh_type == SHT_NOBITS || !Within(section.sh_offset, section.sh_size, file.size())) {
    return {};
  }
  return file.substr(section.sh_offset, section.sh_size);
}

}  // namespace

bool CheckModuleHead(std::string_view head, uint64_t file_size) {
  if (head.size() > file_size) return false;
  const auto header = ReadRecord<Elf64_Ehdr>(head, 0);
  return header && IsLibraryOfThisMachine(*header) && SectionTableFits(*header, file_size) &&
         SegmentsFit(*header, head, file_size);
}

std::string_view FindModuleSection(std::string_view file, std::string_view name) {
  if (!CheckModuleHead(file.substr(0, kModuleHeadBytes), file.size())) return {};
  const auto header = ReadRecord<Elf64_Ehdr>(file, 0);
  const auto names_section = ReadSection(file, *header, header->e_shstrndx);
  if (!names_section) return {};
  const std::string_view names = SectionBytes(file, *names_section);
  for (uint64_t index = 0; index < header->e_shnum; ++index) {
    const auto section = ReadSection(file, *header, index);
    if (section->sh_name >= names.size()) continue;
    const std::string_view rest = names.substr(section->sh_name);
    if (rest.substr(0, rest.find('\0')) == name && rest.size() > name.size()) {
      return SectionBytes(file, *section);
    }
  }
  return {};
}

}  // namespace ravelo
