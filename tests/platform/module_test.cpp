/*
 * Checks that modules of code and of resources load when they are whole and count as missing when
 * they are not. The tests read two real modules, spoil copies of their bytes and load the copies
 * from the sandbox or parse them in memory, so the real ones stay as they are.
 */
#include "platform/module.h"

#include <elf.h>

#include <cstring>
#include <functional>

#include "platform/module_file.h"
#include "platform/resources.h"
#include "platform/text.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using Modules = Sandbox;

// Located while statics are initialised, before a sandbox is set up.
const std::string kLanguageModule = WideToUtf8(LocateModule(u"TumoDirectRes.ENU"));

// Works on its own copy of the bytes. The field has to lie within them, as memcpy checks nothing.
template <typename Field>
std::string Patched(std::string bytes, size_t offset, Field value) {
  std::memcpy(bytes.data() + offset, &value, sizeof value);
  return bytes;
}

struct Damage {
  const char* name;
  std::function<std::string(std::string)> apply;
};

// Touching a mapped page past the end of its file raises SIGBUS, so a cut module has to be refused
// before it is used. The section headers usually stand last in an ELF file, so even one lost byte
// matters.
const Damage kDamages[] = {
    {"empty", [](const std::string&) { return std::string(); }},
    {"cut to half", [](const std::string& bytes) { return bytes.substr(0, bytes.size() / 2); }},
    {"cut by one byte", [](const std::string& bytes) { return bytes.substr(0, bytes.size() - 1); }},
    {"only its header",
     [](const std::string& bytes) { return bytes.substr(0, sizeof(Elf64_Ehdr)); }},
    {"text", [](const std::string&) { return std::string("[Strings]\n1=Ravelo\n"); }},
    {"32-bit", [](const std::string& bytes) { return Patched<char>(bytes, EI_CLASS, ELFCLASS32); }},
    {"for another machine",
     [](const std::string& bytes) {
       return Patched<uint16_t>(bytes, offsetof(Elf64_Ehdr, e_machine), EM_RISCV);
     }},
    {"with a segment past its end",
     [](const std::string& bytes) {
       Elf64_Ehdr header;
       std::memcpy(&header, bytes.data(), sizeof header);
       // The first segment now starts where the file ends.
       return Patched<uint64_t>(bytes, header.e_phoff + offsetof(Elf64_Phdr, p_offset),
                                bytes.size());
     }},
};

TEST_F(Modules, ASoundModuleLoads) {
  const Module module = Module::Load(Wide(RAVELO_SAMPLE_MODULE));
  ASSERT_TRUE(module);
  // The lookup by name cannot check the type, so it has to match the function's real signature.
  EXPECT_EQ(module.Find<int()>("SampleAnswer")(), 42);

  const ResourceModule language = ResourceModule::Load(Wide(kLanguageModule));
  ASSERT_TRUE(language);
  EXPECT_THAT(std::string(language.Find("STRINGS", 1)), HasSubstr("[Strings]"));
  EXPECT_TRUE(language.Find("STRINGS", 2).empty());
  EXPECT_TRUE(language.Find("PNG", 1).empty());
}

TEST_F(Modules, ADamagedModuleCountsAsMissing) {
  const std::string code = Read(RAVELO_SAMPLE_MODULE);
  const std::string language = Read(kLanguageModule);
  for (const Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    Write("code.so", damage.apply(code));
    EXPECT_FALSE(Module::Load(Wide("code.so")));
    Write("language", damage.apply(language));
    EXPECT_FALSE(ResourceModule::Load(Wide("language")));
  }
}

TEST_F(Modules, OnlyAModuleOfResourcesWithASoundTableHasResources) {
  EXPECT_FALSE(ResourceModule::Load(Wide(RAVELO_SAMPLE_MODULE)));

  // The first entry's size reaches past the end of the table's section.
  std::string bytes = Read(kLanguageModule);
  const std::string_view section = FindModuleSection(bytes, kResourceSection);
  ASSERT_FALSE(section.empty());
  // Within the section, an 8-byte number comes before the first entry, and the entry's type and
  // two more numbers before its size. The offset counts from the start of the file, which is what
  // Patched needs.
  const size_t first_size =
      section.data() - bytes.data() + sizeof(uint64_t) + kResourceTypeBytes + 2 * sizeof(uint64_t);
  // Patched gets a copy, so the next line still parses the unchanged bytes.
  EXPECT_FALSE(ResourceModule::Parse(Patched<uint64_t>(bytes, first_size, section.size())));
  EXPECT_TRUE(ResourceModule::Parse(std::move(bytes)));
}

TEST_F(Modules, OnlyAnAbsolutePathIsLoaded) {
  Write("code.so", Read(RAVELO_SAMPLE_MODULE));
  // The same file is refused by its bare name, for which the dynamic loader would search the
  // library folders.
  EXPECT_FALSE(Module::Load(u"code.so"));
  EXPECT_TRUE(Module::Load(Wide("code.so")));
  EXPECT_FALSE(Module::Load(Wide(".")));
}

}  // namespace
}  // namespace ravelo::test
