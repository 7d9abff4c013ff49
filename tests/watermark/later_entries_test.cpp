// A host that leaves the later entries of its tables null, as one made before they came may.
#include <string_view>

#include "tests/support/judges.h"
#include "tests/watermark/stamping.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The host's own tables, less the entries that a test takes out before it serves them.
class LaterEntries : public Stamping {
 protected:
  LaterEntries() {
    core_ = *GetCoreTable();
    core_.ASExtensionMgrGetHFT = Fetch;
    cos_ = *Real<CosTable>("Cos");
    model_ = *Real<PDModelTable>("PDModel");
  }
  ~LaterEntries() override { host::Bind(*GetCoreTable()); }

  static void Serve() { host::Bind(core_); }

  static inline CoreTable core_;
  static inline CosTable cos_;
  static inline PDModelTable model_;

 private:
  template <typename Table>
  static const Table* Real(const char* name) {
    const CoreTable& real = *GetCoreTable();
    return static_cast<const Table*>(
        real.ASExtensionMgrGetHFT(real.ASAtomFromString(name), kVersion));
  }

  static const void* Fetch(ASAtom name, uint32_t version) {
    const CoreTable& real = *GetCoreTable();
    const std::string_view asked = real.ASAtomGetString(name);
    if (asked == "Cos") return &cos_;
    if (asked == "PDModel") return &model_;
    return real.ASExtensionMgrGetHFT(name, version);
  }

  static constexpr uint32_t kVersion = 0x90000;
};

TEST_F(LaterEntries, AreDoneWithoutWhereTheyCanBe) {
  core_.ASGetExceptionText = nullptr;
  cos_.CosIntegerValue = nullptr;
  model_.PDTextRunsMeasure = nullptr;
  Serve();

  WatermarkHandle text = Text(u"Review\r\ncopy", 30);
  SetWatermarkAnchor(text, kAnchorRight);
  Stamp(PagesPdf(""), text);
  EXPECT_THAT(PdfText(kOut), AllOf(HasSubstr("Review"), HasSubstr("copy")));

  // An archival document is still known by its metadata, whose length tells how far to read.
  const PdfDocument archival = Open(
      "in.pdf", PagesPdf("", {""}, "/Metadata 4 0 R",
                         {StreamObject("<x xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'/>")}));
  WatermarkHandle flag = Flag();
  ASSERT_EQ(ApplyWatermark(archival.get(), flag, nullptr), kWatermarkDone);
  Save(archival);
  EXPECT_THAT(PdfSource(kOut), HasSubstr("/Name (Default)"));

  Write("bad.pdf", "not a PDF");
  EXPECT_FALSE(OpenPdfWithPasswordProcs(Wide("bad.pdf")));
  EXPECT_EQ(LastError().detail, "the PDF host failed without saying why");
}

TEST_F(LaterEntries, ThatAStepCannotDoWithoutFailItByName) {
  const PdfDocument document = Open("in.pdf", PagesPdf(""));
  cos_.CosDictGet = nullptr;
  Serve();
  WatermarkHandle text = Text(u"Review", 30);
  EXPECT_EQ(ApplyWatermark(document.get(), text, nullptr), kWatermarkFailed);
  EXPECT_THAT(LastError().detail, HasSubstr("the host has no PDF routine CosDictGet"));
}

}  // namespace
}  // namespace ravelo::test
