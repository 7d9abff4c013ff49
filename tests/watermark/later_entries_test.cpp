// A host that leaves the later entries of its tables null, as one made before they came may.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "pdf/document/save.h"
#include "pdf/merge/merge_list.h"
#include "ravelo/settings.h"

#include "tests/support/judges.h"
#include "tests/watermark/stamping.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::IsSupersetOf;

// The host's own tables, less the entries that a test takes out before it serves them.
class LaterEntries : public Stamping {
 protected:
  LaterEntries() { Reset(); }
  ~LaterEntries() override { host::Bind(*GetCoreTable()); }

  // The host's tables as they are, not yet served.
  static void Reset() {
    core_ = *GetCoreTable();
    core_.ASExtensionMgrGetHFT = Fetch;
    support_ = *Real<AcroSupportTable>("AcroSupport");
    extra_ = *Real<ASExtraTable>("ASExtra");
    cos_ = *Real<CosTable>("Cos");
    model_ = *Real<PDModelTable>("PDModel");
    read_ = *Real<PDFEditReadTable>("PDFEditRead");
    write_ = *Real<PDFEditWriteTable>("PDFEditWrite");
  }

  static void Serve() { host::Bind(core_); }

  static inline CoreTable core_;
  static inline AcroSupportTable support_;
  static inline ASExtraTable extra_;
  static inline CosTable cos_;
  static inline PDModelTable model_;
  static inline PDFEditReadTable read_;
  static inline PDFEditWriteTable write_;

 private:
  static constexpr uint32_t kVersion = 0x90000;

  template <typename Table>
  static const Table* Real(const char* name) {
    const CoreTable& real = *GetCoreTable();
    return static_cast<const Table*>(
        real.ASExtensionMgrGetHFT(real.ASAtomFromString(name), kVersion));
  }

  static const void* Fetch(ASAtom name, uint32_t version) {
    const CoreTable& real = *GetCoreTable();
    const std::string_view asked = real.ASAtomGetString(name);
    const std::pair<std::string_view, const void*> served[] = {
        {"AcroSupport", &support_}, {"ASExtra", &extra_},    {"Cos", &cos_},
        {"PDModel", &model_},       {"PDFEditRead", &read_}, {"PDFEditWrite", &write_},
    };
    for (const auto& [table_name, table] : served) {
      if (asked == table_name) return table;
    }
    return real.ASExtensionMgrGetHFT(name, version);
  }
};

TEST_F(LaterEntries, AreDoneWithoutWhereTheyCanBe) {
  core_.ASGetExceptionText = nullptr;
  cos_.CosIntegerValue = nullptr;
  model_.PDTextRunsMeasure = nullptr;
  model_.PDPageGetUsedCosResources = nullptr;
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

  // Each layered page's form takes all of the page's resources.
  Write("in.pdf", PagesPdf("/F gs 1 0 0 rg 0 0 50 50 re f",
                           {"/Resources << /ExtGState << /F << /ca 1 >> >> >>"}));
  MergeList layers;
  layers.AddMergeFile(u"in.pdf");
  Save(layers.MergeFilesAsLayers("00", false, nullptr));
  EXPECT_EQ(Render(kOut).At(10, 290), kRed);

  Write("bad.pdf", "not a PDF");
  EXPECT_FALSE(OpenPdfWithPasswordProcs(Wide("bad.pdf")));
  EXPECT_EQ(LastError().detail, "the PDF host failed without saying why");
}

// Stamps a document with a text across pages and with a page of another, and saves it; the reason
// of the first step that fails, or nothing.
std::optional<std::string> StampAndSave() {
  Write("in.pdf", PagesPdf("0 0 1 rg 10 10 50 50 re f", {"", ""}));
  const PdfDocument document = OpenPdfWithPasswordProcs(Wide("in.pdf"));
  const PdfDocument source = OpenPdfWithPasswordProcs(Wide("in.pdf"));
  if (!document || !source) return LastError().detail;
  WatermarkHandle text = CreateWatermark(kTextWatermark);
  SetWatermarkText(text, u"Review\r\ncopy");
  SetCrossPageWatermark(text, true);
  WatermarkHandle page = CreateWatermark(kImageWatermark);
  SetImageSourcePage(page, source.get(), 0);
  SetImageWidth(page, 40);
  SetImageHeight(page, 40);
  for (WatermarkHandle* watermark : {&text, &page}) {
    if (ApplyWatermark(document.get(), *watermark, nullptr) != kWatermarkDone) {
      return LastError().detail;
    }
  }
  if (!SavePdfDocumentAs(document.get(), Wide("out.pdf"), false, kPdf17)) {
    return LastError().detail;
  }
  return std::nullopt;
}

// The release routines are left out: what they would free would stay with the host.
TEST_F(LaterEntries, ThatAStepCannotDoWithoutFailItByName) {
  const std::pair<const char*, void (*)()> cases[] = {
      {"CosObjGetDoc", [] { cos_.CosObjGetDoc = nullptr; }},
      {"CosObjGetID", [] { cos_.CosObjGetID = nullptr; }},
      {"CosNewBoolean", [] { cos_.CosNewBoolean = nullptr; }},
      {"CosDictGet", [] { cos_.CosDictGet = nullptr; }},
      {"CosDictPut", [] { cos_.CosDictPut = nullptr; }},
      {"CosArrayLength", [] { cos_.CosArrayLength = nullptr; }},
      {"CosArrayGet", [] { cos_.CosArrayGet = nullptr; }},
      {"CosArrayInsert", [] { cos_.CosArrayInsert = nullptr; }},
      {"PDPageGetCosObj", [] { model_.PDPageGetCosObj = nullptr; }},
      {"PDEContentGetNumElems", [] { read_.PDEContentGetNumElems = nullptr; }},
      {"PDEContentGetElem", [] { read_.PDEContentGetElem = nullptr; }},
      {"PDEElementGetBBox", [] { read_.PDEElementGetBBox = nullptr; }},
      {"PDEFormGetCosObj", [] { read_.PDEFormGetCosObj = nullptr; }},
      {"PDEFontGetInfo", [] { read_.PDEFontGetInfo = nullptr; }},
      {"PDEContentCreate", [] { write_.PDEContentCreate = nullptr; }},
      {"PDEContentRemoveElem", [] { write_.PDEContentRemoveElem = nullptr; }},
      {"PDEClipAddElem", [] { write_.PDEClipAddElem = nullptr; }},
      {"PDEPathSetPaintOp", [] { write_.PDEPathSetPaintOp = nullptr; }},
  };
  std::vector<std::string> needed;
  for (const auto& [name, take_out] : cases) {
    SCOPED_TRACE(name);
    Reset();
    take_out();
    Serve();
    if (const std::optional<std::string> reason = StampAndSave()) {
      EXPECT_THAT(*reason, HasSubstr(std::string("the host has no PDF routine ") + name));
      needed.emplace_back(name);
    }
  }
  // No stamp goes without these two, so the cases are not all vain.
  EXPECT_THAT(needed, IsSupersetOf({"CosDictGet", "PDEContentCreate"}));
}

}  // namespace
}  // namespace ravelo::test
