#include <fmt/core.h>

#include "platform/machine.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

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

// Pages with resources of their own draw the same forms, which draw one long chain of forms. What
// the forms borrow of each page's resources was searched for again on every page: some 25 s.
TEST_F(Memory, PagesWithResourcesOfTheirOwnLayerTheFormsThatTheyShareQuickly) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer needs more time than any limit here";
  constexpr int kPages = 1000, kForms = 10, kChain = 3000;
  constexpr int kFirstLink = 5, kFirstForm = kFirstLink + kChain;
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "", "<< /ca 1 >>"};
  std::string drawing, forms;
  for (int i = 0; i < kForms; ++i) {
    drawing += fmt::format("/X{} Do ", i);
    forms += fmt::format("/X{} {} 0 R ", i, kFirstForm + i);
  }
  objects.push_back(StreamObject(drawing));
  // Each link, and each form, uses the page's /G.
  for (int i = 0; i < kChain; ++i) {
    const bool last = i + 1 == kChain;
    objects.push_back(StreamObject(
        last ? "/G gs" : "/G gs /C Do",
        last ? "/Subtype /Form /BBox [0 0 10 10]"
             : fmt::format("/Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /C {} 0 R "
                           ">> >>",
                           kFirstLink + i + 1)));
  }
  for (int i = 0; i < kForms; ++i) {
    objects.push_back(StreamObject(
        "/G gs 0 0 1 rg 0 0 5 5 re f /C Do",
        fmt::format("/Subtype /Form /BBox [0 0 10 10] /Resources << /XObject << /C {} 0 R >> >>",
                    kFirstLink)));
  }
  std::string kids;
  for (int i = 0; i < kPages; ++i) {
    kids += fmt::format("{} 0 R ", objects.size() + 1);
    objects.push_back(fmt::format(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] /Contents 4 0 R /Resources << "
        "/ExtGState << /G 3 0 R >> /XObject << {} >> /Properties << /Unused{} << >> >> >> >>",
        forms, i));
  }
  objects[1] = fmt::format("<< /Type /Pages /Count {} /Kids [{}] >>", kPages, kids);
  Write("drawn.pdf", PdfOfObjects(objects));

  const Outcome outcome = RunProgram({"prlimit", "--cpu=10", kRaveloCommand, "layer", "drawn.pdf",
                                      "drawn.pdf", "-o", "layered.pdf"});
  ASSERT_EQ(outcome.status, 0) << outcome;
  EXPECT_EQ(PageCount("layered.pdf"), kPages);
  EXPECT_TRUE(IsSoundPdf("layered.pdf"));
  EXPECT_THAT(PdfSource("layered.pdf"), Not(HasSubstr("/Unused")));
  for (int page : {1, kPages}) EXPECT_EQ(Render("layered.pdf", page).At(2, 8), (Color{0, 0, 255}));
}

}  // namespace
}  // namespace ravelo::test
