// The README's commands, as a new user runs them: in order, in a folder with the examples, and
// then once more.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "tests/support/programs.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;

// The lines of its shell blocks that use the command, with `scripts/run` as the command itself.
// Building and testing are left to whoever runs this.
std::vector<std::string> ReadmeCommands() {
  std::istringstream readme(Read(RAVELO_SOURCE_FOLDER "/README.md"));
  std::vector<std::string> commands;
  bool in_shell_block = false;
  for (std::string line; std::getline(readme, line);) {
    if (line.starts_with("```")) {
      in_shell_block = line == "```sh";
    } else if (in_shell_block && line.starts_with("scripts/run ")) {
      commands.push_back("ravelo " + line.substr(line.find(' ') + 1));
    } else if (in_shell_block && !line.starts_with("scripts/") && !line.starts_with('#')) {
      commands.push_back(line);
    }
  }
  return commands;
}

// The README's benchmark commands, from its text, as the lines of a shell block hold none of them.
std::vector<std::string> ReadmeBenchmarks() {
  const std::string readme = Read(RAVELO_SOURCE_FOLDER "/README.md");
  const std::regex quoted("`(python3 bench/[^`]*)`");
  std::vector<std::string> commands;
  for (auto found = std::sregex_iterator(readme.begin(), readme.end(), quoted);
       found != std::sregex_iterator(); ++found) {
    commands.push_back((*found)[1]);
  }
  return commands;
}

// What each of them is given to take under a minute, and to keep its files in the test's folder.
// `scripts/bench` takes far longer, and is left to whoever runs it.
const std::map<std::string, std::string> kShortRuns = {
    {"python3 bench/content_bomb.py", " bomb 16"},  // 16 MB of content in place of 1 GB.
    {"python3 bench/protection_sweep.py", " all sweep"},
};

// Each PDF below the current folder with its pages, bookmarks and attachments, as pikepdf reads
// them: a judge of its own, apart from the qpdf that Ravelo is built on.
constexpr char kSummary[] = R"(
import pathlib, pikepdf
password = pathlib.Path("passwords.txt").read_text().strip()
def titles(items):
    return [item.title + "".join(" > " + title for title in titles(item.children)) for item in items]
for path in sorted(pathlib.Path(".").rglob("*.pdf")):
    with pikepdf.open(path, password=password) as pdf, pdf.open_outline() as outline:
        print(path, len(pdf.pages), "pages,", "bookmarks", titles(outline.root),
              "attachments", sorted(spec.filename for spec in pdf.attachments.values()))
)";

class Readme : public Sandbox {
 protected:
  Readme() {
    fs::copy(RAVELO_SOURCE_FOLDER "/examples", "examples");
    setenv("PATH", (RAVELO_BUILD_FOLDER "/bin:" + std::string(std::getenv("PATH"))).c_str(), 1);
  }

  // What each command printed as results, and what the PDFs hold.
  static std::string RunAll() {
    std::string printed;
    for (const std::string& command : ReadmeCommands()) {
      const Outcome outcome = RunProgram({"bash", "-c", "set -o pipefail; " + command});
      EXPECT_EQ(outcome.status, 0) << command << "\n" << outcome;
      printed += "$ " + command + "\n" + outcome.out;
    }
    const Outcome summary = RunProgram({"/usr/bin/python3", "-c", kSummary});
    EXPECT_EQ(summary.status, 0) << summary;
    return printed + summary.out;
  }
};

TEST_F(Readme, EachExampleGivesTheSameResultsWhenRunAgain) {
  const std::vector<std::string> examples = List("examples");
  const std::string first = RunAll();
  EXPECT_EQ(List("examples"), examples);
  EXPECT_THAT(first,
              AllOf(HasSubstr("\nreview.pdf 3 pages"), HasSubstr("\nletter.pdf 1 pages"),
                    HasSubstr("\nall.pdf 3 pages, bookmarks ['1-letter', '2-drawing', '3-reply']"),
                    HasSubstr("\nlayers.pdf 1 pages"), HasSubstr("\nopen/locked.pdf 1 pages"),
                    HasSubstr("\nnumbered/1-letter.pdf 1 pages"),
                    HasSubstr("attachments ['1-letter.pdf', '2-drawing.pdf', '3-reply.pdf']")));
  EXPECT_EQ(RunAll(), first);
  EXPECT_EQ(List("examples"), examples);
}

// They need nothing that the README's set-up does not install, and leave the clone as it was.
TEST_F(Readme, TheBenchmarkCommandsRunAfterTheSetUp) {
  if (std::string_view(RAVELO_SANITIZE_FLAG) != "-fno-sanitize=all") {
    GTEST_SKIP() << "the benchmarks measure a release build";
  }
  fs::copy(RAVELO_SOURCE_FOLDER "/bench", "bench");
  const std::vector<std::string> bench = List("bench");
  setenv("RAVELO", RAVELO_BUILD_FOLDER "/bin/ravelo", 1);
  const std::vector<std::string> commands = ReadmeBenchmarks();
  EXPECT_EQ(commands.size(), kShortRuns.size());
  for (const std::string& command : commands) {
    ASSERT_TRUE(kShortRuns.contains(command)) << command << " is new: how does it run briefly?";
    const Outcome outcome = RunProgram({"bash", "-c", command + kShortRuns.at(command)});
    EXPECT_EQ(outcome.status, 0) << command << "\n" << outcome;
  }
  EXPECT_EQ(List("bench"), bench);
}

}  // namespace
}  // namespace ravelo::test
