#include <fmt/core.h>

#include "platform/machine.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;

class Memory : public Sandbox {};

// Wherever an allocation fails, in the module, the PDF tables or a library under them.
TEST_F(Memory, RunningOutEndsTheFileOrTheJobWithTheReason) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer needs more address space than any limit here";
  Write("pages.pdf", SamplePdf(std::vector<std::string>(2000, "page")));
  constexpr int kLeastMegabytes = 70, kMostMegabytes = 190, kStep = 8;
  int failures = 0;
  for (int megabytes = kLeastMegabytes; megabytes <= kMostMegabytes; megabytes += kStep) {
    SCOPED_TRACE(megabytes);
    const Outcome outcome =
        RunProgram({"prlimit", fmt::format("--as={}", megabytes << 20), kRaveloCommand, "convert",
                    "pages.pdf", "-o", "out", "--overwrite", "--set", "Bates numbers"});
    if (outcome.status == 0) continue;
    ++failures;
    EXPECT_EQ(outcome.status, 1) << outcome;
    EXPECT_THAT(outcome.err, HasSubstr("there is not enough memory"));
    EXPECT_FALSE(Exists("out/pages.pdf"));
  }
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, (kMostMegabytes - kLeastMegabytes) / kStep + 1);
}

}  // namespace
}  // namespace ravelo::test
