/*
 * Checks the INI format and the registry that is stored in it. The first tests parse bytes, change
 * values and compare the bytes written, to show what a change leaves alone. The later ones use the
 * registry in the state folder: user values over shipped ones, updates from several threads, and
 * files that must not be rewritten. An update reads, changes and writes the whole file, so the
 * three steps have to be one for other threads.
 */
#include "platform/ini_file.h"

#include <unistd.h>

#include <functional>
#include <thread>

#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;

using IniFiles = Sandbox;

TEST_F(IniFiles, AChangeKeepsOrderCommentsAndEncoding) {
  Write("a.ini", "; top\n[Größe]\n Key = one \n\n; next\n[Other]\nx=1\n");
  IniFile ini = IniFile::Load(Wide("a.ini"));
  // Names match whatever their case, beyond ASCII too, and the blanks around "one" are no part of
  // the value.
  EXPECT_EQ(ini.GetString(u"GRÖßE", u"key"), u"one");
  // A new key goes after the last key of its section, before the blank line and the comment that
  // lead to the next one.
  ini.SetInt(u"größe", u"New", 2);
  ini.SetBool(u"other", u"x", false);
  ASSERT_TRUE(ini.Save(Wide("a.ini")));
  EXPECT_EQ(Read("a.ini"), "; top\n[Größe]\n Key = one \nNew=2\n\n; next\n[Other]\nx=0\n");
}

TEST_F(IniFiles, ANewFileIsUtf16AndGivesEveryValueBack) {
  for (const std::u16string value : {u" blanks ", u"\"quoted\"", u"a=b;c", u"😀", u""}) {
    IniFile ini;
    ini.SetString(u"S", u"K", value);
    ASSERT_TRUE(ini.Save(Wide("a.ini")));
    // The byte order mark of little-endian UTF-16, then the first byte of the bracket.
    EXPECT_TRUE(Read("a.ini").starts_with("\xFF\xFE["));
    EXPECT_EQ(IniFile::Load(Wide("a.ini")).Find(u"S", u"K"), value);
  }
}

TEST_F(IniFiles, AValueCannotSmuggleInAnotherKey) {
  IniFile ini;
  // Written as it is, the value would put Other=1 on a line of its own. Save fails instead and
  // makes no file.
  ini.SetString(u"S", u"Name", u"a\nOther=1");
  EXPECT_FALSE(ini.Save(Wide("a.ini")));
  EXPECT_FALSE(Exists("a.ini"));
}

TEST_F(IniFiles, TellWhetherTheyWereCutOffAndAreNeverHuge) {
  using namespace std::string_literals;
  // Without a final line break the last value may be incomplete: K=1 could be the start of K=12.
  // In UTF-16 the break takes two bytes, and the last case has only the first of them. The `s`
  // suffix keeps the zero bytes, at which a plain literal would end.
  const std::pair<std::string, bool> cases[] = {{"", true},
                                                {"[S]\nK=1\n", true},
                                                {"[S]\r\nK=1", false},
                                                {"\xFF\xFE[\0S\0]\0\n\0"s, true},
                                                {"\xFF\xFE[\0S\0]\0\n"s, false}};
  for (const auto& [bytes, whole] : cases) {
    EXPECT_EQ(IniFile::Parse(bytes).EndsWithLineBreak(), whole) << bytes;
    EXPECT_EQ(IniFile::Parse(bytes).LastSectionName(), bytes.empty() ? u"" : u"S") << bytes;
  }

  // The eight bytes before the semicolons take the file over the limit, so Load gives nothing of
  // it, not even the section at its start.
  Write("huge.ini", "[S]\nK=1\n" + std::string(IniFile::kLargestFile, ';'));
  EXPECT_FALSE(IniFile::Load(Wide("huge.ini")).HasSection(u"S"));
}

// So that a save of other sections leaves the signs of a cut in place.
TEST_F(IniFiles, ACutLastLineStaysCutWhileItStaysLastAndUnchanged) {
  const IniFile cut = IniFile::Parse("[A]\nx=1\n[B]\ny=2");
  IniFile ini = cut;
  ini.SetInt(u"A", u"x", 3);
  EXPECT_EQ(ini.Bytes(), "[A]\nx=3\n[B]\ny=2");
  // y=2 is no longer last and gets a line break, or [C] would become part of its value.
  ini.SetInt(u"C", u"z", 1);
  EXPECT_EQ(ini.Bytes(), "[A]\nx=3\n[B]\ny=2\n[C]\nz=1\n");
  // Back at the end, the section loses that break again, so the sign of the cut is not forgotten
  // in between.
  ini.MoveSectionToEnd(u"b");
  EXPECT_EQ(ini.Bytes(), "[A]\nx=3\n[C]\nz=1\n[B]\ny=2");
  EXPECT_EQ(ini.GetInt(u"C", u"z"), 1);

  IniFile copy;
  copy.CopySection(u"D", cut, u"B");
  // The missing break is copied along with the section. "\0002" is a zero byte and the digit 2, as
  // an octal escape ends after three digits.
  EXPECT_EQ(copy.Bytes(), "\xFF\xFE" + std::string("[\0D\0]\0\r\0\n\0y\0=\0002\0", 16));
  // Setting the key writes its line anew, so even the same value ends the cut.
  ini.SetInt(u"B", u"y", 2);
  EXPECT_EQ(ini.Bytes(), "[A]\nx=3\n[C]\nz=1\n[B]\ny=2\n");
}

using RegistryStore = Sandbox;

TEST_F(RegistryStore, UserValuesHideShippedOnes) {
  constexpr char16_t kKey[] = u"HKLM\\Software\\Tavrin\\PDF\\Tumo";
  EXPECT_EQ(Registry::Read().GetString(kKey, u"InstallPath"), InstallFolder());
  // An empty user value counts as a value and does not let the shipped one through.
  ASSERT_TRUE(Registry::Update([&](Registry& values) { values.Set(kKey, u"InstallPath", u""); }));
  EXPECT_EQ(Registry::Read().Find(kKey, u"InstallPath"), u"");
}

TEST_F(RegistryStore, ThreadsLoseNoUpdate) {
  const auto count = [] {
    for (int i = 0; i < 25; ++i) {
      // Four threads add 1 in 25 updates each. Fewer than 100 at the end would mean that two of
      // them started from the same number.
      Registry::Update([](Registry& values) {
        values.Set(u"HKCU\\Test", u"n", IntToWString(values.GetInt(u"HKCU\\Test", u"n") + 1));
      });
    }
  };
  { const std::jthread a(count), b(count), c(count), d(count); }
  EXPECT_EQ(Registry::Read().GetInt(u"HKCU\\Test", u"n"), 100);
}

// Saving a file that could not be read would lose the user's values, and a read-only one is kept so
// on purpose.
TEST_F(RegistryStore, AFileThatCannotBeReadWholeOrIsReadOnlyStaysAsItIs) {
  constexpr char kMine[] = "[HKCU\\Mine]\nKept=1\n";
  // Root can read a file whatever its rights, so for root the file without any is refused as
  // read-only.
  const struct {
    const char* what;
    std::function<void(const fs::path& file)> spoil;
    const char* reason;
  } kSpoilt[] = {
      {"too large", [](const fs::path& file) { fs::resize_file(file, IniFile::kLargestFile + 1); },
       "cannot be read whole (the file is larger than any of its kind)"},
      {"read-only", [](const fs::path& file) { fs::permissions(file, fs::perms::owner_read); },
       "is read-only"},
      {"unreadable", [](const fs::path& file) { fs::permissions(file, fs::perms::none); },
       geteuid() == 0 ? "is read-only" : "cannot be read whole (permission denied)"},
      {"a link",
       [](const fs::path& file) {
         fs::rename(file, "mine.ini");
         // Absolute, because a relative target would be looked up from the state folder.
         fs::create_symlink(fs::absolute("mine.ini"), file);
       },
       "cannot be read whole (it is a link)"},
  };
  const fs::path file = WideToUtf8(StateFolder()) + "registry.ini";
  for (const auto& spoilt : kSpoilt) {
    SCOPED_TRACE(spoilt.what);
    // Removes the file or link of the case before; this needs rights to the folder, not to the
    // file.
    fs::remove(file);
    fs::remove("mine.ini");
    Write(file.native(), kMine);
    spoilt.spoil(file);
    // Looks at the link itself, while the size and time below are those of its target, so the link
    // case covers both.
    const auto before = fs::symlink_status(file);
    const auto size = fs::file_size(file);
    const auto written = fs::last_write_time(file);

    EXPECT_FALSE(Registry::Update([](Registry& values) { values.Set(u"HKCU\\Test", u"n", u"1"); }));
    EXPECT_EQ(LastError().detail,
              "the registry \"" + file.native() + "\" " + spoilt.reason + ", so it stays as it is");
    EXPECT_EQ(fs::file_size(file), size);
    EXPECT_EQ(fs::last_write_time(file), written);
    EXPECT_EQ(fs::symlink_status(file).type(), before.type());
    EXPECT_EQ(fs::symlink_status(file).permissions(), before.permissions());
  }
}

}  // namespace
}  // namespace ravelo::test
