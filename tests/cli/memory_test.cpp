#include <fmt/core.h>

#include "platform/machine.h"
#include "tests/support/judges.h"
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

// Pages of the tree in the second object, with the font in the third and these entries.
void AddPages(std::vector<std::string>& objects, int pages, const std::string& entries) {
  std::string kids;
  for (int i = 0; i < pages; ++i) {
    kids += fmt::format("{} 0 R ", objects.size() + 1);
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] " + entries +
                      " /Resources << /Font << /F1 3 0 R >> >> >>");
  }
  objects[1] = fmt::format("<< /Type /Pages /Count {} /Kids [{}] >>", pages, kids);
}

// Each page's list of streams would be read, or repeated, for every page.
TEST_F(Memory, PagesThatShareALongListOfStreamsCostLittle) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer needs more address space than any limit here";
  constexpr int kPages = 2000;
  constexpr int kStreams = 20'000;
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>",
                                      "",
                                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                                      "",
                                      StreamObject("BT /F1 12 Tf 20 100 Td (Shared) Tj ET"),
                                      StreamObject(" ")};
  std::string list = "[5 0 R ";
  for (int i = 0; i < kStreams; ++i) list += "6 0 R ";
  objects[3] = list + "]";
  AddPages(objects, kPages, "/Contents 4 0 R");
  Write("shared.pdf", PdfOfObjects(objects));
  // Before, the plain conversion took some 275 MB, and the stamped one 1.9 GB for a 360 MB result.
  for (const char* set : {"Standard", "Bates numbers"}) {
    SCOPED_TRACE(set);
    const Outcome outcome =
        RunProgram({"prlimit", fmt::format("--as={}", 200 << 20), kRaveloCommand, "convert",
                    "shared.pdf", "-o", "out", "--overwrite", "--set", set});
    ASSERT_EQ(outcome.status, 0) << outcome;
    EXPECT_LT(Read("out/shared.pdf").size(), 2u << 20);
    EXPECT_THAT(PdfText("out/shared.pdf", kPages), HasSubstr("Shared"));
  }
  // (qpdf takes long to check the plain one, since it reads every page's list whole.)
  EXPECT_TRUE(IsSoundPdf("out/shared.pdf"));
  EXPECT_THAT(PdfText("out/shared.pdf", kPages), HasSubstr("002000"));

  // Laid over another, each page is a form of all that its list draws. Before: some 670 MB.
  Write("other.pdf", SamplePdf({"other"}));
  const Outcome layered = RunProgram({"prlimit", fmt::format("--as={}", 200 << 20), kRaveloCommand,
                                      "layer", "other.pdf", "shared.pdf", "-o", "layered.pdf"});
  ASSERT_EQ(layered.status, 0) << layered;
  EXPECT_EQ(PageCount("layered.pdf"), kPages);
  EXPECT_THAT(PdfText("layered.pdf", kPages), HasSubstr("Shared"));
}

// Each page's list of annotations would be searched for fields, and its widgets noted, for every
// page.
TEST_F(Memory, PagesThatShareALongListOfFieldsCombineWithLittle) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer needs more address space than any limit here";
  constexpr int kPages = 2000;
  constexpr int kFields = 10'000;
  const int first_field = 7 + kPages;
  std::string fields;
  for (int i = 0; i < kFields; ++i) fields += fmt::format("{} 0 R ", first_field + i);
  std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields 4 0 R >> >>",
      "",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
      "[" + fields + "]",
      StreamObject("BT /F1 12 Tf 20 100 Td (Form) Tj ET"),
      "[" + fields + "]"};
  AddPages(objects, kPages, "/Contents 5 0 R /Annots 6 0 R");
  for (int i = 0; i < kFields; ++i) {
    objects.push_back(
        fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (f{}) /Rect [0 0 9 9] >>", i));
  }
  Write("a.pdf", PdfOfObjects(objects));
  Write("b.pdf", PdfOfObjects(objects));
  // Before, this took some 700 MB.
  const Outcome outcome = RunProgram({"prlimit", fmt::format("--as={}", 200 << 20), kRaveloCommand,
                                      "combine", "a.pdf", "b.pdf", "-o", "both.pdf"});
  ASSERT_EQ(outcome.status, 0) << outcome;
  EXPECT_EQ(PageCount("both.pdf"), 2 * kPages);
  EXPECT_TRUE(IsSoundPdf("both.pdf"));
}

}  // namespace
}  // namespace ravelo::test
