/*
 * Checks that state is kept only in folders that other users cannot change. One test builds a
 * usable home per case, spoils it in one way and expects the folder check and the registry to
 * refuse it. The others cover folders that do not exist yet, a home of another user and links
 * within the state folder. Homes are switched through environment variables in one process, so the
 * code under test has to follow a change between two calls.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

#include "platform/events.h"
#include "platform/helper_folder.h"
#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The cases that use this id run as root, so it only has to differ from root's.
constexpr uid_t kNobody = 65534;
constexpr char16_t kPrintCommand[] = u"HKCR\\txtfile\\shell\\print\\command";

// Puts an environment variable back at the end of a scope.
class EnvironmentChange {
 public:
  EnvironmentChange(const char* name, const char* value) : name_(name) {
    // Copied into a string, because a later setenv may invalidate what getenv returned.
    if (const char* earlier = std::getenv(name)) earlier_ = earlier;
    // A null value unsets the variable for the scope.
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvironmentChange() { earlier_ ? setenv(name_, earlier_->c_str(), 1) : unsetenv(name_); }

 private:
  // Not a copy, so the name has to outlive the object, as a literal does.
  const char* name_;
  std::optional<std::string> earlier_;
};

// One way to spoil a home. `plant` runs after the home was accepted once, and cases with
// `needs_root` are passed over for other users, who cannot give files away.
struct Planting {
  const char* what;
  bool needs_root;
  std::function<void(const fs::path& home)> plant;
  const char* reason;  // {home} and {sandbox} stand for those folders.
};

// A failed ASSERT leaves only this helper; the test that called it goes on.
void Chmod(const fs::path& path, mode_t mode) { ASSERT_EQ(chmod(path.c_str(), mode), 0); }

// lchown changes a link itself rather than what it points to.
void GiveAway(const fs::path& path) { ASSERT_EQ(lchown(path.c_str(), kNobody, kNobody), 0); }

using UserFolders = Sandbox;

// Another user who can change a folder can plant a registry that names a program of theirs.
TEST_F(UserFolders, AreRefusedWhenAnotherUserCouldChangeThem) {
  const Planting kPlantings[] = {
      {"a state folder of another user", true,
       [](const fs::path& home) { GiveAway(home / "state"); },
       "the folder \"{home}/state\" belongs to another user"},
      {"a state folder that others may write to", false,
       [](const fs::path& home) { Chmod(home / "state", 0777); },
       "others may write to the folder \"{home}/state\""},
      {"a home of another user", true, [](const fs::path& home) { GiveAway(home); },
       "the folder \"{home}/config\" lies in \"{home}\", which belongs to another user"},
      {"a home that others may write to", false, [](const fs::path& home) { Chmod(home, 0777); },
       "the folder \"{home}/config\" lies in \"{home}\", to which others may write"},
      {"a link in place of the state folder", false,
       [](const fs::path& home) {
         // The link leads to the same folder with the same content, so only a check that does not
         // follow links can tell the difference.
         fs::rename(home / "state", home / "elsewhere");
         fs::create_symlink("elsewhere", home / "state");
       },
       "\"{home}/state\" is not a folder"},
      {"a home reached through a folder that others may write to", false,
       [](const fs::path& home) {
         // The home stays as it was; only the path to it now leads through a folder where others
         // could swap the link.
         fs::create_directory(home.parent_path() / "open");
         Chmod(home.parent_path() / "open", 0777);
         fs::create_symlink(home, home.parent_path() / "open/link");
         setenv("RAVELO_HOME", (home.parent_path() / "open/link").c_str(), 1);
       },
       "lies in \"{sandbox}/open\", to which others may write"},
  };
  const fs::path sandbox = fs::current_path().parent_path();
  int number = 0;
  for (const Planting& planting : kPlantings) {
    SCOPED_TRACE(planting.what);
    if (planting.needs_root && geteuid() != 0) continue;
    // Counts only the cases that run, so each gets a fresh home. Without root, the second case
    // gets home1.
    const fs::path home = sandbox / ("home" + std::to_string(++number));
    // Its destructor also undoes the setenv that the last case makes on its own.
    const EnvironmentChange change("RAVELO_HOME", home.c_str());
    fs::create_directories(home / "state");
    Write((home / "state/registry.ini").native(), "[HKCR\\txtfile\\shell\\print\\command]\n@=/x\n");
    // The home has to be accepted and its registry read first, so that a refusal below can only
    // come from the planting.
    ASSERT_TRUE(CheckUserFolders());
    ASSERT_EQ(Registry::Read().GetString(kPrintCommand, u"@"), u"/x");

    planting.plant(home);
    SetLastError(0);
    EXPECT_FALSE(CheckUserFolders());
    std::string reason = planting.reason;
    for (const auto& [mark, path] :
         {std::pair<std::string_view, fs::path>{"{home}", home}, {"{sandbox}", sandbox}}) {
      // Replaces every occurrence, as a reason may name {home} twice. In /t/box, "{home}/state"
      // becomes "/t/box/home1/state" for the first home.
      for (size_t at; (at = reason.find(mark)) != reason.npos;) {
        reason.replace(at, mark.size(), path.native());
      }
    }
    EXPECT_THAT(LastError().detail, HasSubstr(reason));
    EXPECT_THAT(LastError().detail, HasSubstr(", so nothing is kept there"));
    // The module keeps away too, when a host does not ask first.
    EXPECT_NE(Registry::Read().GetString(kPrintCommand, u"@"), u"/x");
    EXPECT_FALSE(Registry::Update([](Registry& values) { values.Set(u"HKCU\\Test", u"n", u"1"); }));
  }
}

TEST_F(UserFolders, AreMadePrivateAndNeverInAnotherUsersHome) {
  const fs::path sandbox = fs::current_path().parent_path();
  {
    const EnvironmentChange shared("RAVELO_HOME", (sandbox / "shared/home").c_str());
    fs::create_directory(sandbox / "shared");
    // The sticky bit keeps others from renaming or removing entries that are not theirs, so this
    // folder is accepted although a plain 0777 is refused above.
    Chmod(sandbox / "shared", 01777);
    EXPECT_TRUE(CheckUserFolders()) << LastError().detail;
    EXPECT_EQ(fs::status(sandbox / "shared/home").permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(sandbox / "shared/home/tmp").permissions(), fs::perms::owner_all);
  }
  if (geteuid() != 0) return;

  // As when root keeps another user's $HOME.
  const fs::path other = sandbox / "other";
  fs::create_directory(other);
  GiveAway(other);
  const EnvironmentChange home("HOME", other.c_str());
  // With both variables unset the folder is derived from $HOME, which gives the .config/ravelo in
  // the message.
  const EnvironmentChange ravelo_home("RAVELO_HOME", nullptr);
  const EnvironmentChange config("XDG_CONFIG_HOME", nullptr);
  const EnvironmentChange temporary("TMPDIR", sandbox.c_str());
  EXPECT_FALSE(CheckUserFolders());
  EXPECT_THAT(LastError().detail,
              HasSubstr("the folder \"" + other.native() + "/.config/ravelo\" would lie in \"" +
                        other.native() + "\", which belongs to another user"));
  // Root could have made the folder there, so the check has to come before anything is created.
  EXPECT_FALSE(fs::exists(other / ".config"));
}

// A link would have another folder emptied, or another file made and locked.
TEST_F(UserFolders, StateIsNeverTakenThroughALink) {
  const fs::path state = WideToUtf8(StateFolder());
  Write("elsewhere/kept", "mine");
  fs::create_directories(state / "helpers");
  fs::create_directories(state / "events");
  fs::create_symlink(fs::absolute("elsewhere"), state / "helpers/1");
  // The target does not exist: an open that follows the link and creates the file would add
  // "event" to the list below.
  fs::create_symlink(fs::absolute("elsewhere/event"), state / "events/Test");

  EXPECT_FALSE(HelperFolder());
  EXPECT_FALSE(EventHold().Take(NamedEvent::Open(u"Test")));
  EXPECT_THAT(List("elsewhere"), ::testing::ElementsAre("kept"));
}

}  // namespace
}  // namespace ravelo::test
