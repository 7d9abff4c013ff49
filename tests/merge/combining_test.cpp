/*
 * Checks that merged PDFs keep what each source had: pages, links, bookmarks, form fields, layers,
 * page labels and attachments. The sources are written by hand as PDF objects, often with equal
 * names in several files, so that mixing them up would show. Combine merges and saves them, and
 * the tests then read kResult through outside programs, its source or a rendered page. In the
 * files from TwoPages, objects 3 and 4 are the pages and the listed objects count from 5.
 */
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ravelo/errors.h"
#include "tests/merge/merging.h"

namespace ravelo::test {
namespace {

class Combining : public Hosted {
 protected:
  // Passes no event table, so this is the path of a caller who does not ask to hear of sources
  // that fail to open.
  static ::testing::AssertionResult Combine(const Strings& paths, bool bookmark_files = false) {
    return SavesSoundly(ListOf(paths).MergeFiles(nullptr, bookmark_files));
  }

  static std::string Xml() {
    return RunProgram({"pdftohtml", "-xml", "-stdout", "-i", kResult}).out;
  }

  // "<page> <title>" for each bookmark, with brackets around the children of one.
  static std::string Outline() {
    std::string outline;
    // The first group matches the tags around a level, the other two an item's page and title. For
    // an item the first is empty, so its part begins with a blank; this sets items apart and keeps
    // a title from being taken for a tag.
    for (const std::string& part : Matches(Xml(), R"re(<(/?outline)>|page="(\d+)">(.*)</item)re")) {
      outline += part.starts_with("outline") ? "[" : part.starts_with("/") ? " ]" : part;
    }
    return outline;
  }

  static std::string Json(const std::string& key) {
    return RunProgram({"qpdf", "--json", "--json-key=" + key, kResult}).out;
  }
};

TEST_F(Combining, PagesKeepTheirOrderAndWhatTheyInherit) {
  Write("a.pdf", SamplePdf({"one", "two"}));
  // The page itself has no size, rotation or font; all three come from its parent node, which the
  // merged file does not keep in that place.
  Write("b.pdf", PdfOfObjects({
                     "<< /Type /Catalog /Pages 2 0 R >>",
                     "<< /Type /Pages /Count 1 /Kids [3 0 R] /Rotate 90 /MediaBox [0 0 300 200] "
                     "/Resources << /Font << /F << /Subtype /Type1 /BaseFont /Courier >> >> >> >>",
                     "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
                     StreamObject("BT /F 20 Tf 20 20 Td (three) Tj ET"),
                 }));
  ASSERT_TRUE(Combine({"a.pdf", "b.pdf", "a.pdf"}));
  EXPECT_EQ(PdfText(kResult), "one two three one two");
  // Page 3 follows the two of a.pdf, and must look as it does in its own file.
  EXPECT_TRUE(Render(kResult, 3) == Render("b.pdf"));
}

TEST_F(Combining, EveryKindOfLinkStaysWithinItsSource) {
  // A target may be a page object, a page number counted from zero within its own file, or a name,
  // kept in a dictionary or in a tree with or without kids. <FEFF0065006E0064> is "end" in UTF-16.
  // "end_2" is a name that numbering a second "end" could also give.
  const struct {
    std::string link, catalog;
  } kinds[] = {
      {"/Dest [4 0 R /Fit]", ""},
      {"/A << /S /GoTo /D [1 /Fit] >>", ""},
      {"/Dest /end", "/Dests << /end [4 0 R /Fit] >>"},
      {"/A << /S /GoTo /D (end) >>",
       "/Names << /Dests << /Kids [<< /Names [(end) << /D [4 0 R /Fit] >>] >>] >> >>"},
      {"/Dest <FEFF0065006E0064>",
       "/Names << /Dests << /Names [<FEFF0065006E0064> [1 /Fit]] >> >>"},
      {"/Dest (end_2)", "/Names << /Dests << /Names [(end_2) [4 0 R /Fit]] >> >>"},
      {"/Dest (end)", ""},  // It leads nowhere, and must not begin to.
  };
  Strings paths;
  for (const auto& [link, catalog] : kinds) {
    // The file's name is made before the list grows, so the first is 0.pdf.
    TwoPages{.catalog = catalog,
             .first_page =
                 "/Contents 5 0 R /Resources << /Font << /F << /Subtype /Type1 /BaseFont "
                 "/Courier >> >> >> /Annots [<< /Subtype /Link /Rect [0 0 200 100] " +
                 link + " >>]",
             .objects = {StreamObject("BT /F 20 Tf 20 20 Td (link) Tj ET")}}
        .WriteTo(paths.emplace_back(std::to_string(paths.size()) + ".pdf"));
  }
  ASSERT_TRUE(Combine(paths));
  // Source n, from zero, has pages 2n + 1 and 2n + 2, and its link leads to the second. The
  // seventh file's "end" is defined only in other files, so it adds no link to the six.
  EXPECT_THAT(Matches(Xml(), "href=\"[^\"]*#(\\d+)"), ElementsAre("2", "4", "6", "8", "10", "12"));
}

TEST_F(Combining, BookmarksFollowOneAnotherOrHangUnderTheirFile) {
  // The last bookmark leads back to the first.
  TwoPages{.catalog = "/Outlines << /First 5 0 R >> /Dests << /end [4 0 R /Fit] >>",
           .objects = {"<< /Title (One) /Dest [3 0 R /Fit] /First 7 0 R /Count -1 /Next 6 0 R >>",
                       "<< /Title (Two) /Dest /end /Next 5 0 R >>",
                       "<< /Title (Child) /A << /S /GoTo /D /end >> >>"}}
      .WriteTo("a.b.pdf");
  Write("plain.pdf", SamplePdf({"plain"}));

  // The first file gives pages 1 and 2 and the last 4 and 5, so the same bookmarks must appear
  // twice with targets three pages apart.
  ASSERT_TRUE(Combine({"a.b.pdf", "plain.pdf", "a.b.pdf"}));
  EXPECT_EQ(Outline(), "[ 1 One[ 2 Child ] 2 Two 4 One[ 5 Child ] 5 Two ]");
  // The root counts the four bookmarks that show, and each "One" is closed over a single child,
  // hence -1. The pattern skips counts that have another key behind them, such as those of page
  // nodes.
  EXPECT_THAT(Matches(PdfSource(kResult), R"(/Count (-?\d+) /(?:Dest|First))"),
              ::testing::UnorderedElementsAre("4", "-1", "-1"));

  // Only the last extension goes, so "a.b.pdf" becomes "a.b". A file without bookmarks still gets
  // one for itself, and those of the other move one level down.
  ASSERT_TRUE(Combine({"plain.pdf", "a.b.pdf"}, true));
  EXPECT_EQ(Outline(), "[ 1 plain 2 a.b[ 2 One[ 3 Child ] 3 Two ] ]");
}

TEST_F(Combining, BookmarksMayShareTheirTitleAndActionWithOthers) {
  // Two bookmarks and a link use action 8, and both bookmarks use title 7. An action adjusted
  // again for each of its users would end up with a wrong target.
  TwoPages{.catalog = "/Outlines << /First 5 0 R >> /Dests << /end [4 0 R /Fit] >>",
           .first_page = "/Annots [<< /Subtype /Link /Rect [0 0 200 100] /A 8 0 R >>]",
           .objects = {"<< /Title 7 0 R /A 8 0 R /Next 6 0 R >>", "<< /Title 7 0 R /A 8 0 R >>",
                       "(End)", "<< /S /GoTo /D /end >>"}}
      .WriteTo("a.pdf");
  ASSERT_TRUE(Combine({"a.pdf", "a.pdf"}));
  // Both copies define "end", and each copy's bookmarks must lead to its own second page, 2 or 4.
  EXPECT_EQ(Outline(), "[ 2 End 2 End 4 End 4 End ]");
}

TEST_F(Combining, FieldsOfOneNameKeepTheirOwnValuesAndFonts) {
  // Writes a form whose field is person.name in each file and whose font resource is /F in each,
  // though it stands for another font. The value is the font's name, so the page's text tells
  // whose value it shows. When not listed, the field is reachable only through the page's
  // annotation.
  const auto write_form = [](const std::string& path, const std::string& font, bool listed) {
    TwoPages{
        .catalog =
            "/AcroForm << /NeedAppearances true /DA (/F 20 Tf 0 g) /DR << /Font << /F "
            "7 0 R >> >> /Fields [" +
            std::string(listed ? "5 0 R" : "") + "] >>",
        .first_page = "/Annots [6 0 R]",
        .objects = {"<< /T (person) /Kids [6 0 R] >>",
                    "<< /Type /Annot /Subtype /Widget /FT /Tx /Parent 5 0 R /T (name) /V (" + font +
                        ") /F 4 /Rect [0 0 200 50] /DR << /Font << /F 7 0 R >> >> "
                        "/A << /S /ResetForm /Fields [(person.name)] >> >>",
                    "<< /Type /Font /Subtype /Type1 /BaseFont /" + font + " >>"}}
        .WriteTo(path);
  };
  write_form("a.pdf", "Courier", true);
  write_form("b.pdf", "Times-Bold", true);
  write_form("c.pdf", "Helvetica", false);
  ASSERT_TRUE(Combine({"a.pdf", "b.pdf", "c.pdf"}));

  // Only the top name is numbered, and the field missing from its form's list is numbered along
  // with the others.
  EXPECT_THAT(Matches(Json("acroform"), R"re("fullname": "(.*)")re"),
              ElementsAre("person.name", "person_2.name", "person_3.name"));
  // The reset action names its field by a string, which has to follow the new name or it would
  // reset the first file's field.
  EXPECT_THAT(PdfSource(kResult), HasSubstr("/Fields [ (person_2.name) ]"));
  EXPECT_EQ(PdfText(kResult), "Courier Times-Bold Helvetica");
  // Page 3 is the first page of b.pdf, and would look different in Courier.
  EXPECT_TRUE(Render(kResult, 3) == Render("b.pdf"));
}

TEST_F(Combining, LayersStayOnOrOff) {
  Strings paths;
  // The third file lists its layer nowhere and turns it off by the base state. A merged file has
  // one base state for all, so this must not reach the layers of the other files.
  for (const char* state : {"/ON [5 0 R]", "/OFF [5 0 R]", "/BaseState /OFF"}) {
    TwoPages{.catalog = std::string("/OCProperties << /OCGs [5 0 R] /D << ") + state + " >> >>",
             .first_page = "/Contents 6 0 R /Resources << /Properties << /L 5 0 R >> >>",
             .objects = {"<< /Type /OCG /Name (Ink) >>",
                         StreamObject("/OC /L BDC 0 0 200 100 re f EMC")}}
        .WriteTo(paths.emplace_back(std::to_string(paths.size()) + ".pdf"));
  }
  ASSERT_TRUE(Combine(paths));
  // Pages 1, 3 and 5 are the first pages of the three files. The layer fills the spot with black,
  // so red is 0 where it is on and 255 where the paper shows.
  EXPECT_EQ(Render(kResult, 1).At(9, 9).red, 0);
  EXPECT_EQ(Render(kResult, 3).At(9, 9).red, 255);
  EXPECT_EQ(Render(kResult, 5).At(9, 9).red, 255);
}

TEST_F(Combining, PageLabelsEndWithTheirSource) {
  // The second range starts at page index 7, beyond the file's two pages, and must not turn up
  // among the pages of a later source.
  TwoPages{.catalog = "/PageLabels << /Nums [0 << /S /r >> 7 << /S /A >>] >>"}.WriteTo("roman.pdf");
  TwoPages{}.WriteTo("plain.pdf");
  ASSERT_TRUE(Combine({"plain.pdf", "roman.pdf", "plain.pdf"}));
  // Indices count from zero: roman.pdf covers 2 and 3. A range lasts until the next one, so plain
  // decimal numbers have to be set again at 4, starting with 5.
  EXPECT_THAT(PdfSource(kResult),
              HasSubstr("/Nums [ 0 << /S /D /St 1 >> 2 << /S /r >> 4 << /S /D /St 5 >> ]"));
  // Without labels in any source the default numbering is right already, and no entry is written.
  ASSERT_TRUE(Combine({"plain.pdf", "plain.pdf"}));
  EXPECT_THAT(PdfSource(kResult), Not(HasSubstr("/PageLabels")));
}

TEST_F(Combining, AllAttachmentsStayAndCanBeFoundByTheirKeys) {
  TwoPages{.catalog = "/Names << /EmbeddedFiles << /Names [(z) " + Filespec("z.txt", 5) + "] >> >>",
           .objects = {StreamObject("first")}}
      .WriteTo("flat.pdf");
  // The tree's root lists itself as a kid, so a walk that does not remember its nodes would never
  // end. <FEFF007A> is "z" in UTF-16, the same key as (z) in flat.pdf though the bytes differ.
  TwoPages{.catalog = "/Names << /EmbeddedFiles 5 0 R >>",
           .objects = {"<< /Kids [6 0 R 5 0 R] >>",
                       "<< /Names [<FEFF0061042F> " + Filespec("a.txt", 7) + " <FEFF007A> " +
                           Filespec("z.txt", 8) + "] >>",
                       StreamObject("second"), StreamObject("third")}}
      .WriteTo("kids.pdf");
  ASSERT_TRUE(Combine({"flat.pdf", "kids.pdf"}));
  EXPECT_THAT(Attachments(kResult), ElementsAre("a.txt second", "z.txt first", "z.txt third"));
  // A name tree needs distinct keys, so the second "z" becomes "z_2" and must still lead to its
  // own content.
  EXPECT_EQ(RunProgram({"qpdf", "--show-attachment=z_2", kResult}).out, "third");
}

TEST_F(Combining, TheCallerDecidesWhetherToGoOnWithoutASource) {
  Write("a.pdf", SamplePdf({"one"}));
  WriteLocked("locked.pdf", "hidden");
  Strings left_out;
  // The callback is a plain function pointer, so its lambda can capture nothing and gets the list
  // through the context. It returns true for the first failure, with one name in the list, and
  // false for the second.
  const CombineEventTable events{.context = &left_out,
                                 .OnOpenFailed = [](void* context, const char16_t* path) {
                                   auto& names = *static_cast<Strings*>(context);
                                   names.push_back(WideToUtf8(GetFileName(path)));
                                   return names.size() < 2;
                                 }};
  MergeList list = ListOf({"locked.pdf", "a.pdf", "missing.pdf", "a.pdf"});
  ASSERT_TRUE(SavesSoundly(list.MergeFiles(&events, false)));
  EXPECT_THAT(left_out, ElementsAre("locked.pdf", "missing.pdf"));
  // The merge skips locked.pdf, takes a.pdf and stops at missing.pdf, so the last a.pdf is not
  // added. What was gathered by then is still a successful result.
  EXPECT_EQ(PdfText(kResult), "one");

  EXPECT_FALSE(list.MergeFiles(nullptr, false)) << "the list is empty after a merge";
  // With no event table and no source that opens, there is nothing to merge, and the call fails.
  // The error is read before another call can replace it.
  EXPECT_FALSE(ListOf({"locked.pdf"}).MergeFiles(nullptr, false));
  EXPECT_EQ(GetLastError(), MERGE_E_NO_FILES);
}

}  // namespace
}  // namespace ravelo::test
