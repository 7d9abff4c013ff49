/*
 * Builds PDF packages directly with a PackageBuilder and checks their entries, cover and errors. A
 * test optionally sets a cover, collects entries, then builds and saves the package and reads it
 * back from kResult.
 */
#include <filesystem>

#include "pdf/package/package_builder.h"
#include "tests/merge/merging.h"

namespace ravelo::test {
namespace {

class Packaging : public Hosted {
 protected:
  Packaging() { Write("a.PDF", "the bytes"); }
  ~Packaging() override { EXPECT_THAT(TemporaryFiles(), IsEmpty()); }

  void SetCover(const TwoPages& pages) {
    pages.WriteTo("cover.pdf");
    // The builder is given a plain pointer, while the member keeps the cover open until the test
    // ends.
    cover = OpenPdfWithPasswordProcs(Wide("cover.pdf"));
    ASSERT_TRUE(builder.SetPackageCoverDocument(cover.get()));
  }

  PackageBuilder builder;
  PdfDocument cover;
};

TEST_F(Packaging, EntriesAreSortedByKeyAndRememberTheirPlace) {
  SetCover({});
  Write("empty", "");
  builder.CollectPackageEntries(Wide("a.PDF"), u"Яблоко.pdf");
  builder.CollectPackageEntries(Wide("empty"), u"");
  // Nine more entries make eleven, with places 0 to 10.
  for (int i = 2; i < 11; ++i) builder.CollectPackageEntries(Wide("a.PDF"));
  builder.SetPackageColumnTitle(1, u"N");
  // An empty title does not clear the column: N is still expected below.
  builder.SetPackageColumnTitle(1, u"");
  ASSERT_TRUE(SavesSoundly(builder.BuildPdfPackage()));

  const Strings files = Attachments(kResult);
  ASSERT_EQ(files.size(), 11);
  EXPECT_THAT(Strings(files.begin(), files.begin() + 3),
              ElementsAre("Яблоко.pdf the bytes", "NoName ", "a.PDF the bytes"));
  const std::string source = PdfSource(kResult);
  // The keys sort as text, so 10 comes before 2, while each entry's Index keeps the place where it
  // was collected.
  EXPECT_THAT(Matches(source, R"(/CI << /Index (\d+))"),
              ElementsAre("0", "1", "10", "2", "3", "4", "5", "6", "7", "8", "9"));
  // The entry without a name is the one not marked as a PDF.
  EXPECT_EQ(Matches(source, "(/Subtype /application#2fpdf)").size(), 10);
  EXPECT_THAT(source, HasSubstr("/Name << /E true /N <feff004e> /O 1 /Subtype /F >>"));
  EXPECT_THAT(source, HasSubstr("/Sort << /A true /S /Index >> /View /T"));
}

TEST_F(Packaging, WithoutACoverAPageSaysWhatTheFileIs) {
  const PdfDocument no_pages(host::PDDocCreate());
  EXPECT_FALSE(builder.SetPackageCoverDocument(no_pages.get()));
  EXPECT_EQ(GetLastError(), PKG_E_COVER_NO_PAGES);

  builder.CollectPackageEntries(Wide("a.PDF"));
  ASSERT_TRUE(SavesSoundly(builder.BuildPdfPackage()));
  EXPECT_EQ(PdfText(kResult), "Multiple files are bound together in this PDF Package.");
  EXPECT_EQ(Render(kResult).width, 842);
}

TEST_F(Packaging, TheCoversAttachmentsBecomeEntriesWhateverTheirNames) {
  // A name with a path is kept only as a label, and no file appears in the folder. The empty name
  // is replaced by its key, 2, and the third entry, which embeds no data, is left out.
  SetCover({.catalog = "/Names << /EmbeddedFiles << /Kids [<< /Names [(1) " +
                       Filespec("x./../../../work/escaped", 5) + " (2) " + Filespec("", 5) +
                       " (3) << /F (elsewhere.txt) >>] >>] >> >>",
            .objects = {StreamObject("696E73696465>", "/Filter /ASCIIHexDecode")}});
  builder.CollectPackageEntries(Wide("a.PDF"));
  ASSERT_TRUE(SavesSoundly(builder.BuildPdfPackage()));
  EXPECT_EQ(PageCount(kResult), 2);
  EXPECT_THAT(List("."), ElementsAre("a.PDF", "cover.pdf", kResult));
  EXPECT_THAT(Attachments(kResult),
              ElementsAre("a.PDF the bytes", "x./../../../work/escaped inside", "2 inside"));
}

TEST_F(Packaging, APackageThatWouldLackAFileIsNotBuilt) {
  EXPECT_FALSE(builder.CollectPackageEntries(Wide("missing.pdf")));
  EXPECT_EQ(GetLastError(), PKG_E_SOURCE_MISSING);
  EXPECT_FALSE(builder.BuildPdfPackage());
  EXPECT_EQ(GetLastError(), PKG_E_NO_ENTRIES);

  builder.CollectPackageEntries(Wide("a.PDF"));
  SetCover({.catalog = "/Names << /EmbeddedFiles << /Names [(a) " + Filespec("a", 5) + "] >> >>",
            .objects = {StreamObject("no Flate data", "/Filter /FlateDecode")}});
  EXPECT_FALSE(builder.BuildPdfPackage());

  // A good cover replaces the broken one, so the next failure can only come from the removed
  // source, whose absence is noticed when the package is built.
  SetCover({});
  std::filesystem::remove("a.PDF");
  EXPECT_FALSE(builder.BuildPdfPackage());
  EXPECT_EQ(GetLastError(), kFileNotFound);
}

}  // namespace
}  // namespace ravelo::test
