/*
 * Runs the convert command with a home folder, or a registry file in it, that the program should
 * not use or change, and checks the message, the exit status and what is left on disk. The fixture
 * takes the home from RAVELO_HOME and makes its state folder. Each case then spoils rights,
 * ownership or content, so the loops must restore these before the next one.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/programs.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

constexpr uid_t kNobody = 65534;

// Writes the user's registry with a program of the test's for printing text, which leaves a mark
// when it runs.
void PlantPrintProgram(const fs::path& state) {
  // The script and its mark both have absolute paths, so the mark lands in the test's folder
  // whatever folder the script is started from.
  const fs::path program = fs::absolute("planted.sh");
  Write(program, "#!/bin/sh\ntouch '" + fs::absolute("ran").native() + "'\n");
  fs::permissions(program, fs::perms::owner_all);
  Write(state / "registry.ini",
        "[HKCR\\txtfile\\shell\\print\\command]\n@=" + program.native() +
            "\n[HKCR\\SVexPrint.Application\\LocalServer]\n@=" + program.native() + "\n");
}

class UserState : public Sandbox {
 protected:
  // Sandbox is constructed before home_, and RAVELO_HOME has to be set by then, since a path
  // cannot be made from a null pointer.
  UserState() : home_(std::getenv("RAVELO_HOME")) {
    Write("note.txt", "words\n");
    fs::create_directories(home_ / "state");
  }

  const fs::path home_;
};

TEST_F(UserState, AHomeThatAnotherUserCouldChangeIsNotUsed) {
  PlantPrintProgram(home_ / "state");
  struct Case {
    const char* what;
    void (*spoil)(const fs::path& home);
    std::string reason;
  };
  std::vector<Case> cases = {
      {"a state folder that others may write to",
       [](const fs::path& home) { fs::permissions(home / "state", fs::perms::all); },
       "others may write to the folder \"" + (home_ / "state").native() + "\""},
  };
  // It takes root to give a folder to another user, so this case is left out for anyone else.
  if (geteuid() == 0) {
    cases.push_back({"a home of another user",
                     [](const fs::path& home) { ASSERT_EQ(chown(home.c_str(), kNobody, 0), 0); },
                     "the folder \"" + (home_ / "config").native() + "\" would lie in \"" +
                         home_.native() + "\", which belongs to another user"});
  }
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    each.spoil(home_);
    const Outcome outcome = Ravelo({"convert", "note.txt", "-o", "out"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.err, "ravelo: " + each.reason + ", so nothing is kept there\n");
    EXPECT_EQ(outcome.out, "");
    EXPECT_FALSE(fs::exists("ran"));
    EXPECT_FALSE(fs::exists("out"));
    // The home has to belong to the running user again before the next case. The config folder
    // goes too, because the ownership message is about one that "would lie" in the home, not one
    // that an earlier run left there.
    ASSERT_EQ(chown(home_.c_str(), geteuid(), getegid()), 0);
    fs::remove_all(home_ / "config");
    fs::permissions(home_ / "state", fs::perms::owner_all);
  }
}

// The user's printers and programs would be lost if the file were written, or its rights undone.
TEST_F(UserState, ARegistryThatCannotBeReadWholeOrIsReadOnlyIsKept) {
  const fs::path registry = home_ / "state/registry.ini";
  const std::string mine = "[HKCU\\Printers]\nDefault=Mine\n";
  const std::string named = "the registry \"" + registry.native() + "\" ";
  // Missing rights do not stop root from reading, so with none at all root gets as far as the
  // read-only message, while other users already fail to read. The last file is over 16 MB, as its
  // filler alone is 16 << 20 = 16,777,216 bytes.
  const struct {
    std::string bytes;
    fs::perms rights;
    std::string said;
  } kCases[] = {
      {mine, fs::perms::owner_read,
       "ravelo: note.txt: " + named + "is read-only, so it stays as it is\n"},
      {mine, fs::perms::none,
       geteuid() == 0 ? "ravelo: note.txt: " + named + "is read-only, so it stays as it is\n"
                      : "ravelo: " + named +
                            "cannot be read whole (permission denied), so its values are not "
                            "used\n"},
      {mine + ";" + std::string(16 << 20, 'x') + "\n", fs::perms::owner_all,
       "ravelo: " + named +
           "cannot be read whole (the file is larger than any of its kind), so its values are not "
           "used\n"},
  };
  for (const auto& each : kCases) {
    fs::permissions(registry.parent_path(), fs::perms::owner_all);
    // The case before may have left the file without the right to write, which would make Write
    // fail for anyone but root.
    if (fs::exists(registry)) fs::permissions(registry, fs::perms::owner_all);
    Write(registry, each.bytes);
    fs::permissions(registry, each.rights);
    const Outcome outcome = Ravelo({"convert", "note.txt", "-o", "out"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, HasSubstr(each.said));
    EXPECT_THAT(outcome.err, HasSubstr("ravelo: note.txt: " + named));
    // Rights and length are those that the case set, so the file was neither replaced nor added
    // to.
    EXPECT_EQ(fs::status(registry).permissions(), each.rights);
    EXPECT_EQ(fs::file_size(registry), each.bytes.size());
  }
}

}  // namespace
}  // namespace ravelo::test
