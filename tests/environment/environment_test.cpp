/*
 * Checks how the language, the resource modules and the skin are looked up, and how names for
 * temporary files are made. The tests prepare registry values, environment variables, files or
 * links first and then compare what the lookups answer. Loaded resource modules are kept between
 * calls, so a test that changes the files has to release them before it asks again.
 */
#include <set>
#include <thread>

#include "environment/installation.h"
#include "environment/language.h"
#include "environment/resource_modules.h"
#include "environment/temp_names.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/scoped_path.h"
#include "platform/text.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using Environment = Sandbox;

void SetValue(std::u16string_view key, std::u16string_view name, std::u16string_view value) {
  // A failed ASSERT leaves only this helper; the calling test goes on with the value unset.
  ASSERT_TRUE(Registry::Update([&](Registry& registry) { registry.Set(key, name, value); }));
}

TEST_F(Environment, ALanguageCountsOnlyWhenItsModuleExists) {
  setenv("LC_ALL", "zh_TW.UTF-8", 1);
  // With "auto" the locale decides. It asks for Chinese, but no such module is there yet, so the
  // answer is ENU.
  SetValue(u"HKCU\\SOFTWARE\\Tavrin\\PDF\\Tumo", u"LanguageCode", u"auto");
  EXPECT_EQ(GetLanguageCode(), u"ENU");
  EXPECT_EQ(LoadResString(45), u"Converting %s");
  EXPECT_EQ(LoadResString(9999), u"");

  const ScopedPath module(HostExecutableFolder() + u"TumoDirectRes.CHT");
  ASSERT_TRUE(WriteFile(module.path(), "not a module"));
  EXPECT_EQ(GetResourceDllPath(), module.path());
  // Drops the English module loaded above. The planted file is now chosen, cannot be loaded, and
  // yields an empty text instead of the English one.
  ReleaseResourceModules();
  EXPECT_EQ(LoadResString(45), u"");
}

TEST_F(Environment, AnUnknownSkinIsThePlainOne) {
  SetValue(u"HKCU\\SOFTWARE\\Tavrin\\PDF\\Tavrin Varel PDF\\Preference", u"SkinType", u"4");
  EXPECT_EQ(GetImageResourceDllPath(), InstallFolder() + u"Lumbra.so");
}

TEST_F(Environment, ThreadsNeverShareATemporaryName) {
  std::vector<std::u16string> names(2000);
  const auto take = [&](size_t first) {
    // Each thread fills every fourth element from its own start, 500 each, so no two write to the
    // same one and no lock is needed.
    for (size_t i = first; i < names.size(); i += 4) names[i] = MakeTempFileName(u"Kbt", u".pdf");
  };
  { const std::jthread a(take, 0), b(take, 1), c(take, 2), d(take, 3); }
  EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
  EXPECT_THAT(WideToUtf8(names[0]),
              ::testing::MatchesRegex(".*/tmp/drafts/Kbt[0-9A-F]{1,4}\\.pdf"));
}

// The clean-up empties the folder of drafts without a look, so that folder must be the real one.
TEST_F(Environment, DraftsGoNowhereThroughALink) {
  Write("kept/precious.pdf", "mine");
  const std::string drafts = WideToUtf8(TempFolder()) + "drafts";
  // The real folder has to go before a link can take its name.
  std::filesystem::remove_all(drafts);
  std::filesystem::create_directory_symlink(std::filesystem::absolute("kept"), drafts);
  { const Descriptor presence = EnterTempFolder(); }
  // No name is handed out, since a draft made under it would land in kept.
  EXPECT_EQ(MakeTempFileName(u"Kbt", u".pdf"), u"");
  EXPECT_THAT(LastError().detail, ::testing::HasSubstr("drafts: the folder of drafts is not"));
  EXPECT_EQ(Read("kept/precious.pdf"), "mine");
  EXPECT_THAT(List("kept"), ::testing::ElementsAre("precious.pdf"));
}

}  // namespace
}  // namespace ravelo::test
