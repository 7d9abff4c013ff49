/*
 * Opens, secures and saves PDFs by direct calls and checks the outcome together with the error
 * code left behind. The fixture makes a plain file and a locked copy whose two passwords give
 * different rights, and the tests vary the password and the rights they ask for. An error code is
 * read right after the call that failed, before another call can replace it.
 */
#include "pdf/document/open.h"
#include "pdf/document/save.h"
#include "pdf/host/cos.h"
#include "pdf/security/security_engine.h"
#include "tests/support/hosted.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

class Opening : public Hosted {
 protected:
  Opening() {
    // The plain file comes first, as qpdf reads it to make the locked one.
    Write("plain.pdf", SamplePdf({"text"}));
    RunProgram({"qpdf", "--encrypt", "user", "owner", "256", "--extract=n", "--", "plain.pdf",
                "locked.pdf"});
  }
};

TEST_F(Opening, AGivenPasswordIsTheOnlyOneTried) {
  // The callback knows the owner password, which would do, but a given password that falls short
  // is final.
  PdfOpenParams params{.password = "user",
                       .GetPassword = [](void*) -> Password { return "owner"; }};
  EXPECT_FALSE(OpenPdfDocument(u"locked.pdf", params));
  EXPECT_EQ(GetLastError(), PDFOPEN_E_BAD_PASSWORD);
  EXPECT_EQ(params.result, OpenResult::kNoValidPassword);
}

TEST_F(Opening, WithoutOwnerRightsTheSecurityStays) {
  PdfOpenParams params{.password = "user", .ownerRights = false};
  const PdfDocument document = OpenPdfDocument(u"locked.pdf", params);
  ASSERT_TRUE(document);
  EXPECT_FALSE(RemoveSecurity(document.get()));
  EXPECT_EQ(GetLastError(), PDFSEC_E_REMOVE_REFUSED);
  EXPECT_FALSE(SecurityEngine().ApplySecurity(document.get()));
  EXPECT_EQ(GetLastError(), PDFSEC_E_APPLY_FAILED);

  // Opening with the user password does not unlock what is saved: the copy still needs a password
  // to be read.
  ASSERT_TRUE(SavePdfDocumentAs(document.get(), u"copy.pdf", true, 0));
  EXPECT_FALSE(IsSoundPdf("copy.pdf"));
  EXPECT_TRUE(IsSoundPdf("copy.pdf", "user"));
  // The owner password lifts the refusal on a document that is already open.
  EXPECT_TRUE(RemoveSecurity(document.get(), "owner"));
}

// Jobs refuse such settings; the engine keeps its own rule for its other callers.
TEST_F(Opening, TheEngineTakesAnUnknownLevelForFortyBitsAndAPasswordUpToItsNul) {
  PdfOpenParams params;
  const PdfDocument document = OpenPdfDocument(u"plain.pdf", params);
  ASSERT_TRUE(document);
  SecurityEngine engine;
  engine.SetEncryptionLevel(7);
  engine.SetAllowPrint(false);
  // The length is passed because a literal alone would end at its NUL. Up to there the two
  // passwords are "ab" and nothing.
  engine.SetOpenPassword(std::string("ab\0cdefgh", 8));
  engine.SetOwnerPassword(std::string("\0owner", 6));
  EXPECT_TRUE(engine.HasPassword());
  EXPECT_FALSE(engine.Restricts());
  ASSERT_TRUE(engine.ApplySecurity(document.get()));
  ASSERT_TRUE(SavePdfDocumentAs(document.get(), u"copy.pdf", false, 0));
  EXPECT_FALSE(IsSoundPdf("copy.pdf"));
  EXPECT_TRUE(IsSoundPdf("copy.pdf", "ab"));
  const std::string shown =
      RunProgram({"qpdf", "--password=ab", "--show-encryption", "copy.pdf"}).out;
  // -4 has the print bit set, so printing is allowed although it was switched off above; R = 2
  // goes with 40-bit encryption. The newline keeps -4 from matching the start of a longer number.
  EXPECT_THAT(shown, AllOf(HasSubstr("R = 2"), HasSubstr("P = -4\n")));
}

TEST_F(Opening, EachFailureHasItsCode) {
  std::string foreign = Read("locked.pdf");
  // Both names have nine characters, so the offsets in the cross-reference table stay right.
  foreign.replace(foreign.find("/Standard"), 9, "/Stranger");
  Write("foreign.pdf", foreign);
  Write("text.pdf", "text");

  const auto code = [](const char16_t* path) {
    return OpenPdfWithPasswordProcs(path) ? 0 : GetLastError();
  };
  EXPECT_EQ(code(u"missing.pdf"), kInvalidParameter);
  EXPECT_EQ(code(u"locked.pdf"), PDFOPEN_E_BAD_PASSWORD);
  EXPECT_EQ(code(u"foreign.pdf"), PDFOPEN_E_HANDLER_REFUSED);
  EXPECT_TRUE(code(u"text.pdf") & HOST_E_EXCEPTION);
  EXPECT_EQ(LastError().detail, "the file is not a PDF");
}

TEST_F(Opening, ACopiedStreamOutlivesItsDocumentAndItsFile) {
  std::string data(20 << 20, 'x');
  // The ending shows that the stream came over to its last byte.
  data.replace(data.size() - 3, 3, "end");
  Write("big.pdf", PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R /Data 3 0 R >>",
                                 "<< /Type /Pages /Count 0 /Kids [] >>", StreamObject(data)}));
  const PdfDocument target = OpenPdfWithPasswordProcs(u"plain.pdf");
  const CosDocument cos(target.get());
  {
    const PdfDocument source = OpenPdfWithPasswordProcs(u"big.pdf");
    cos.Root().Put("Data", cos.Import(CosDocument(source.get()).Root().Get("Data")));
  }
  // Done after the source has closed; a late read from the file would now find nothing.
  std::filesystem::resize_file("big.pdf", 0);
  cos.Root().Put("Nothing", cos.NewFlateStream(""));

  ASSERT_TRUE(SavePdfDocument(target.get()));
  EXPECT_TRUE(IsSoundPdf("plain.pdf"));
  EXPECT_NE(Read("plain.pdf").find("stream\n" + data + "\nendstream"), std::string::npos);
}

}  // namespace
}  // namespace ravelo::test
