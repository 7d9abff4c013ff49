// The layer and the mark of a watermark, and taking both back.
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "pdf/host/cos.h"
#include "tests/watermark/stamping.h"

namespace ravelo::test {
namespace {

using ::testing::ContainsRegex;
using ::testing::HasSubstr;

using Layer = Stamping;

// The lengths of the arrays that register layers.
std::vector<int> LayerEntries(const PdfDocument& document) {
  const CosObject properties = CosDocument(document.get()).Root().Get("OCProperties");
  // A layer normally adds one entry to OCGs, one to ON and three to AS; in an archival document it
  // adds none to AS.
  return {properties.Get("OCGs").Length(), properties.Get("D").Get("ON").Length(),
          properties.Get("D").Get("AS").Length()};
}

struct Progress {
  static bool Report(int stage, double fraction, void* self) {
    auto& [stop_at, seen] = *static_cast<Progress*>(self);
    // Packs a report into one number: stage 1 at 0.05 becomes 1005. Returning false for the number
    // in stop_at asks for cancellation, and the default of -1 matches no report.
    seen.push_back(stage * 1000 + static_cast<int>(std::lround(fraction * 100)));
    return seen.back() != stop_at;
  }

  void Watch(WatermarkHandle& handle) {
    // The handle keeps a bare pointer to this object, which must therefore stay alive and in place
    // while the handle is being applied.
    handle.params->progressProc = Report;
    handle.params->progressContext = this;
  }

  int stop_at = -1;
  std::vector<int> seen;  // The stage in thousands, plus the per cent.
};

TEST_F(Layer, EachWatermarkHasItsOwnAndIsMarked) {
  // POSIX zones count westward, so this one is 3 hours 30 minutes behind UTC and the date must end
  // in -03'30'. It is set before the watermark is applied, since the date is written then.
  setenv("TZ", "NST3:30", 1);
  tzset();
  const PdfDocument document = Open("in.pdf", PagesPdf("", {""}, "/AcroForm << /Fields [] >>"));
  WatermarkList list;
  WatermarkHandle shown = Text(u"shown", 12), hidden = Flag();
  // The last character is a surrogate pair in UTF-16. The bytes expected below encode its halves
  // separately, as ED A0 BD and ED B8 80, and not as one sequence of four bytes.
  shown.params->settingsText = u"é€\U0001F600";
  hidden.params->viewOn = false;
  SetWatermarkBackground(hidden, true);
  ASSERT_EQ(ApplyWatermark(document.get(), shown, &list), kWatermarkDone);
  ASSERT_EQ(ApplyWatermark(document.get(), hidden, &list), kWatermarkDone);
  EXPECT_EQ(LayerEntries(document), (std::vector{2, 2, 6}));
  EXPECT_EQ(host::PDDocGetFlags(document.get()) & kPDDocChangesPending, 0u);

  Save(document);
  const std::string source = PdfSource(kOut);
  for (const char* part : {"(Watermark)", "(Background)", "/OFF", "/Private /Watermark",
                           "/SigFlags 0", "\xC3\xA9\xE2\x82\xAC\xED\xA0\xBD\xED\xB8\x80"}) {
    EXPECT_THAT(source, HasSubstr(part));
  }
  EXPECT_THAT(source, ContainsRegex(R"(/LastModified \([0-9]{14}-03'30'\))"));
  // The first and the last find must be the same place: two watermarks do not write the entry
  // twice.
  EXPECT_EQ(source.find("/ADBE_CompoundType"), source.rfind("/ADBE_CompoundType"));
}

TEST_F(Layer, AnArchivalDocumentGetsANamedConfigurationWithoutUsage) {
  const PdfDocument document = Open(
      "in.pdf", PagesPdf("", {""}, "/Metadata 4 0 R",
                         {StreamObject("<x xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'/>")}));
  WatermarkHandle flag = Flag();
  ASSERT_EQ(ApplyWatermark(document.get(), flag, nullptr), kWatermarkDone);
  EXPECT_EQ(LayerEntries(document), (std::vector{1, 1, 0}));
  Save(document);
  EXPECT_THAT(PdfSource(kOut), HasSubstr("/Name (Default)"));
}

TEST_F(Layer, OnlyTheStartOfThePacketTellsAnArchivalDocument) {
  const std::string mark = "<x xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/'/>";
  const std::string far = std::string(100'000, ' ') + mark;
  const std::pair<std::string, bool> cases[] = {
      {StreamObject(Deflated(mark), "/Filter /FlateDecode"), true},
      // Past the stored length and 4096 bytes more.
      {StreamObject(Deflated(far), "/Filter /FlateDecode"), false},
      {StreamObject(std::string(1, '\0') + mark), false},
      {"<< /Type /Metadata >>", false},
  };
  for (const auto& [metadata, archival] : cases) {
    const PdfDocument document = Open("in.pdf", PagesPdf("", {""}, "/Metadata 4 0 R", {metadata}));
    WatermarkList list;
    // The second round meets the layer entries that the first one wrote, and the document must be
    // judged the same way again.
    for (int i = 0; i < 2; ++i) {
      WatermarkHandle flag = Flag();
      ASSERT_EQ(ApplyWatermark(document.get(), flag, &list), kWatermarkDone);
    }
    EXPECT_EQ(LayerEntries(document), (std::vector{2, 2, archival ? 0 : 6})) << metadata.size();
  }
}

TEST_F(Layer, ProgressIsReported) {
  WatermarkHandle text = Text(u"a", 12);
  // This is the final report, so refusing it comes too late to cancel anything and the stamp still
  // succeeds.
  Progress progress{.stop_at = 3100};
  progress.Watch(text);
  Stamp(PagesPdf("", {"", "", ""}), text);
  // Stages 1 and 2 both report once on starting and once for each of the three pages, which is why
  // 1005 and 2020 come twice.
  EXPECT_EQ(progress.seen, (std::vector{0, 1005, 1005, 1010, 1015, 2020, 2020, 2046, 2073, 3100}));
}

TEST_F(Layer, ACancelledWatermarkLeavesThePagesAsTheyWere) {
  for (const bool background : {false, true}) {
    const PdfDocument document = Open("in.pdf", SamplePdf({"one", "two", "three"}));
    WatermarkHandle kept = Flag(), cancelled = Text(u"cancelled %P%", 30);
    SetWatermarkBackground(kept, background);
    SetWatermarkBackground(cancelled, background);
    SetCrossPageWatermark(cancelled, true);
    ASSERT_EQ(ApplyWatermark(document.get(), kept, nullptr), kWatermarkDone);
    Save(document);
    const Picture before = Render(kOut, 2);

    // Stops at the very start, within stage 1, at the start of stage 2 and late in stage 2.
    // Wherever it stops, the watermark applied before must keep its layer and its look.
    for (const int stop_at : {0, 1010, 2020, 2073}) {
      Progress progress{stop_at};
      progress.Watch(cancelled);
      // Cancelling is not an error, so a value set beforehand must still be there afterwards.
      SetLastError(kDiskFull);
      EXPECT_EQ(ApplyWatermark(document.get(), cancelled, nullptr), kWatermarkCancelled);
      EXPECT_EQ(GetLastError(), kDiskFull);
    }
    EXPECT_EQ(LayerEntries(document), (std::vector{1, 1, 3}));
    Save(document);
    EXPECT_EQ(PdfText(kOut), "one two three");
    EXPECT_TRUE(Render(kOut, 2) == before);
  }
}

TEST_F(Layer, BrokenLayerEntriesFailTheWatermarkAndNotTheDocument) {
  WatermarkHandle flag = Flag();
  // OCGs is a number here instead of an array. The watermark fails, yet the document can still be
  // saved and shows no trace of it.
  Stamp(PagesPdf("", {""}, "/OCProperties << /OCGs 7 >>"), flag, kWatermarkFailed);
  EXPECT_EQ(GetLastError(), WMARK_E_EXCEPTION);
  EXPECT_EQ(InkOf(Render(kOut)), Area{});
}

}  // namespace
}  // namespace ravelo::test
