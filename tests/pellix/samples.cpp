#include "tests/pellix/samples.h"

#include <fmt/core.h>

#include <random>

#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"
#include "tests/support/zip.h"

namespace ravelo::test {

std::string SamplePostScript(const std::string& text) {
  return fmt::format(
      "%!PS\n/Helvetica 24 selectfont 1 0 0 setrgbcolor 72 700 moveto ({}) show showpage\n", text);
}

std::string SampleXps(const std::vector<std::string>& texts, bool open_xps,
                      const std::vector<std::pair<std::string, std::string>>& more_parts) {
  const char* schema = open_xps ? "http://schemas.openxps.org/oxps/v1.0"
                                : "http://schemas.microsoft.com/xps/2005/06";
  std::vector<std::pair<std::string, std::string>> parts = {
      {"_rels/.rels", fmt::format(R"(<Relationships><Relationship Id="R" Target="/all.fdseq"
                      Type="{}/fixedrepresentation"/></Relationships>)",
                                  schema)},
      {"font.ttf", Read(RunProgram({"fc-match", "-f", "%{file}", "Liberation Sans"}).out)}};
  std::string documents;
  for (const std::string& text : texts) {
    documents += fmt::format(R"(<DocumentReference Source="/{}.fdoc"/>)", text);
    parts.emplace_back(
        text + ".fdoc",
        fmt::format(R"(<FixedDocument><PageContent Source="/{}.fpage"/></FixedDocument>)", text));
    parts.emplace_back(text + ".fpage", fmt::format(R"(
      <FixedPage xmlns="{}" Width="576" Height="288" xml:lang="en">
        <Path Fill="#FF0000FF" Data="M 0,0 L 96,0 96,96 0,96 Z"/>
        <Glyphs Fill="#FF000000" FontUri="/font.ttf" FontRenderingEmSize="32" OriginX="120"
                OriginY="96" UnicodeString="{}"/>
      </FixedPage>)",
                                                    schema, text));
  }
  parts.emplace_back("all.fdseq",
                     "<FixedDocumentSequence>" + documents + "</FixedDocumentSequence>");
  parts.insert(parts.end(), more_parts.begin(), more_parts.end());
  return Zip(parts);
}

std::string SampleMsg(const std::string& subject, const std::string& body) {
  constexpr char kScript[] = R"(
    use Encode;
    use OLE::Storage_Lite;
    my %texts = ("0037" => $ARGV[0], "1000" => $ARGV[1], "0C1A" => "Ann", "0C1F" => 'ann@a.test');
    my @streams = map {
      OLE::Storage_Lite::PPS::File->new(encode("UTF-16LE", "__substg1.0_${_}001F"),
                                        encode("UTF-16LE", decode("UTF-8", $texts{$_})))
    } sort keys %texts;
    OLE::Storage_Lite::PPS::Root->new(undef, undef, \@streams)->save("sample-msg");)";
  RunProgram({"perl", "-e", kScript, subject, body});
  return Read("sample-msg");
}

std::string ScannedJpeg(const std::string& heading) {
  std::minstd_rand random(1);
  std::string paper;
  for (int pixel = 0; pixel < 900 * 600; ++pixel) {
    for (const int tone : {240, 232, 210}) paper += static_cast<char>(tone + random() % 12);
  }
  std::string content = fmt::format(
      "q 432 0 0 288 0 0 cm /P Do Q BT /F 24 Tf 20 TL 40 240 Td 0.8 0 0 rg ({}) Tj 0.1 g /F 12 Tf "
      "T*",
      heading);
  for (int line = 0; line < 8; ++line) content += fmt::format("({})'", kScannedLine);
  Write("original.pdf",
        PdfOfObjects({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                      "<</Type/Page/Parent 2 0 R/MediaBox[0 0 432 288]/Contents 4 0 R/Resources<<"
                      "/XObject<</P 5 0 R>>/Font<</F<</Subtype/Type1/BaseFont/Helvetica>>>>>>>>",
                      StreamObject(content + " ET"),
                      StreamObject(paper,
                                   "/Subtype/Image/Width 900/Height 600/ColorSpace/DeviceRGB"
                                   "/BitsPerComponent 8")}));
  return RunProgram({"pdftoppm", "-jpeg", "-r", "300", "original.pdf"}).out;
}

std::string ScannedImageObject(const std::string& jpeg) {
  return StreamObject(jpeg,
                      "/Subtype/Image/Width 1800/Height 1200/ColorSpace/DeviceRGB"
                      "/BitsPerComponent 8/Filter/DCTDecode");
}

std::string FurnishedPdf(const std::string& content, const std::string& resources,
                         const std::vector<std::string>& more_objects) {
  std::vector<std::string> objects = {
      "<</Type/Catalog/Pages 2 0 R/Outlines<</First 6 0 R/Last 6 0 R>>/AcroForm<</Fields[7 0 R]>>"
      "/Names<</EmbeddedFiles<</Names[(a.txt)<</Type/Filespec/F(a.txt)/EF<</F 8 0 R>>>>]>>>>"
      "/OCProperties<</OCGs[9 0 R]/D<</OFF[9 0 R]>>>>/StructTreeRoot<</K<</S/P/K 0/Pg 10 0 R>>>>>>",
      "<</Type/Pages/Count 2/Kids[3 0 R 10 0 R]/MediaBox[0 0 432 288]>>",
      "<</Type/Page/Parent 2 0 R/Contents 4 0 R/Resources<<" + resources + ">>/Annots[5 0 R]>>",
      StreamObject(content),
      "<</Subtype/Link/Rect[0 0 9 9]/Border[0 0 0]/A<</S/URI/URI(https://a.test/)>>>>",
      "<</Title(Chapter)/Dest[3 0 R/Fit]>>",
      "<</Subtype/Widget/FT/Tx/T(Name)/V(Ann)/DA(0 0 1 rg)/Rect[10 10 60 30]/AP<</N 12 0 R>>>>",
      StreamObject("attached words"),
      "<</Type/OCG/Name(Hidden)>>",
      "<</Type/Page/Parent 2 0 R/Contents 11 0 R/Resources<</Properties<</L 9 0 R>>/Font<</F<<"
      "/Subtype/Type1/BaseFont/Helvetica>>>>>>/Annots[7 0 R<</Subtype/Square/Rect[70 10 90 30]"
      "/C[1 0 0]/IC[0 1 0]/Contents(Remark)>>]>>",
      StreamObject("/OC/L BDC 0 0 432 288 re f EMC /P<</MCID 0>>BDC 0 0.5 0 rg "
                   "BT /F 24 Tf 40 200 Td (Typed words) Tj ET EMC"),
      StreamObject("1 1 0 rg 0 0 50 20 re f", "/BBox[0 0 50 20]")};
  objects.resize(19, "null");
  objects.insert(objects.end(), more_objects.begin(), more_objects.end());
  return PdfOfObjects(objects);
}

void ExpectFurnished(const std::string& path) {
  EXPECT_TRUE(IsSoundPdf(path));
  const std::string source = PdfSource(path);
  for (const char* trace : {"(https://a.test/)", "(Chapter)", "/AcroForm", "(Ann)", "(Remark)",
                            "attached words", "/StructTreeRoot", "/MCID 0"}) {
    EXPECT_TRUE(source.find(trace) != std::string::npos) << trace;
  }
  EXPECT_EQ(PdfText(path, 2), "Typed words");
  EXPECT_EQ(Render(path, 2).At(400, 20), (Color{255, 255, 255})) << "the hidden layer shows";
}

}  // namespace ravelo::test
