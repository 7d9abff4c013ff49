// An installation, moved to another place, as a new user and an embedding host meet it.
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// Installs the build afresh for each test and works only with the moved copy.
class Installation : public Sandbox {
 protected:
  void SetUp() override {
    // Installing under one name and renaming afterwards shows up any path that was fixed at
    // installation, since "first" no longer exists when a test begins.
    const Outcome installed =
        RunProgram({RAVELO_CMAKE, "--install", RAVELO_BUILD_FOLDER, "--prefix", "first"});
    ASSERT_EQ(installed.status, 0) << installed;
    fs::rename("first", prefix);
  }

  void Compile(std::vector<std::string> arguments) const {
    // The common flags go in front, so that a caller's libraries stay behind the source that needs
    // them, as linkers resolve in order. With -Werror a mere warning in a header fails the test.
    arguments.insert(arguments.begin(),
                     {RAVELO_C_COMPILER, "-std=c11", "-Wall", "-Wpedantic", "-Werror",
                      RAVELO_SANITIZE_FLAG, "-I" + prefix + "/include"});
    const Outcome outcome = RunProgram(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome;
  }

  // Absolute, because it ends up in compiler flags and a run path. The blank in it also tries out
  // paths that need care with quoting.
  const std::string prefix = fs::absolute("moved here");
  const std::string examples = RAVELO_SOURCE_FOLDER "/examples/";
};

TEST_F(Installation, TheCommandMakesAStampedPdfOfTheExamples) {
  const std::string command = prefix + "/bin/ravelo";
  // A library found in the build folder would hide that the installation lacks its own.
  EXPECT_THAT(RunProgram({"ldd", command}).out, Not(HasSubstr(RAVELO_BUILD_FOLDER)));

  std::vector<std::string> arguments = {command,         "combine", "--set",
                                        "Bates numbers", "-o",      "a.pdf"};
  // The order of the list is the order of the pages, which the texts and numbers below rely on.
  for (const std::string& name : List(examples)) arguments.push_back(examples + name);
  const Outcome outcome = RunProgram(arguments);
  ASSERT_EQ(outcome.status, 0) << outcome;
  EXPECT_TRUE(IsSoundPdf("a.pdf"));
  EXPECT_THAT(PdfText("a.pdf", 1), AllOf(HasSubstr("Lighthouse survey"), HasSubstr("000001")));
  EXPECT_THAT(PdfText("a.pdf", 2), AllOf(HasSubstr("The North Light"), HasSubstr("000002")));
  EXPECT_THAT(PdfText("a.pdf", 3), AllOf(HasSubstr("send the smith"), HasSubstr("000003")));
}

TEST_F(Installation, EveryHeaderStandsAloneInC) {
  for (const auto& entry : fs::recursive_directory_iterator(prefix + "/include")) {
    if (!entry.is_regular_file()) continue;
    // The header is the file's first and only line, so it has to bring in all that it uses itself.
    Write("alone.c", "#include \"" + entry.path().native() + "\"\n");
    Compile({"-fsyntax-only", "alone.c"});
  }
}

TEST_F(Installation, TheExampleHostConverts) {
  // The run path points into the moved folder, so the host finds its libraries without any setting
  // in the environment.
  Compile({RAVELO_SOURCE_FOLDER "/docs/embedding/example_host.c", "-o", "host",
           "-L" + prefix + "/lib", "-Wl,-rpath," + prefix + "/lib", "-lravelo", "-lravelo_pdf_host",
           "-lravelo_platform"});
  // The emoji takes two units in UTF-16 and four bytes in UTF-8, so a conversion of the name that
  // handles only single units would miss the file.
  fs::copy_file(examples + "1-letter.html", "größe 😀.html");
  EXPECT_EQ(RunProgram({"./host", "größe 😀.html", "a.pdf"}).out, "status 0\n");
  EXPECT_THAT(PdfText("a.pdf"), HasSubstr("Lighthouse survey"));

  // An unknown extension is turned down as a kind of file, whereas bad.pdf below has a known one
  // and fails on its content.
  Write("notes.unknown", "text");
  EXPECT_THAT(RunProgram({"./host", "notes.unknown", "c.pdf"}).err,
              HasSubstr("not taken: this kind of file is not supported"));

  Write("bad.pdf", "text");
  const Outcome refused = RunProgram({"./host", "bad.pdf", "b.pdf"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("not a PDF"));
}

}  // namespace
}  // namespace ravelo::test
