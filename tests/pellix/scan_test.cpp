#include <fmt/core.h>
#include <sched.h>

#include <cstdlib>
#include <random>

#include "tests/pellix/pellix_test.h"
#include "tests/pellix/samples.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ScanTest = PellixTest;

constexpr char kDrawScan[] = "q 432 0 0 288 0 0 cm /I Do Q";

std::string PdfOfPicture(const std::string& image, const std::string& content = kDrawScan) {
  return FurnishedPdf(content, "/XObject<</I 20 0 R>>", {image});
}

double MeanDifference(const Picture& a, const Picture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.rgb.size(); ++i) {
    sum += std::abs(static_cast<uint8_t>(a.rgb[i]) - static_cast<uint8_t>(b.rgb.at(i)));
  }
  return sum / static_cast<double>(a.rgb.size());
}

TEST_F(ScanTest, AScanComesOutSearchableSmallAndLookingTheSame) {
  const std::string jpeg = ScannedJpeg();
  Write("scan.pdf", PdfOfPicture(ScannedImageObject(jpeg)));
  const Picture before = Render("scan.pdf", 1, 100);
  ASSERT_TRUE(Rework("scan.pdf", kPellixMrc | kPellixSearchable));

  EXPECT_THAT(PdfText("scan.pdf", 1), HasSubstr(std::string("Quarterly report ") + kScannedLine));
  EXPECT_LT(Read("scan.pdf").size(), jpeg.size() / 4);
  EXPECT_LT(MeanDifference(before, Render("scan.pdf", 1, 100)), 4);
  EXPECT_TRUE(IsNear(Render("scan.pdf", 1, 300).At(175, 164), {204, 0, 0}, 40));
  ExpectFurnished("scan.pdf");
  EXPECT_THAT(progress_,
              ::testing::ElementsAre("Compressing page 1 of 2", "Recognising text on page 1 of 2"));

  const std::string once = Read("scan.pdf");
  ASSERT_TRUE(Rework("scan.pdf", kPellixMrc | kPellixSearchable));
  EXPECT_TRUE(Read("scan.pdf") == once);
}

TEST_F(ScanTest, TextLiesInvisiblyOnItsWordsOnATurnedCroppedAndUnbalancedPage) {
  Write("scan.pdf",
        PdfOfObjects(
            {"<</Type/Catalog/Pages 2 0 R>>",
             "<</Type/Pages/Count 1/Kids[3 0 R]/Rotate 90/Resources<</XObject<</I 5 0 R>>>>>>",
             "<</Type/Page/Parent 2 0 R/MediaBox[0 0 600 600]/CropBox[100 50 388 482]"
             "/Contents 4 0 R>>",
             StreamObject("0 432 -288 0 388 50 cm q /I Do"), ScannedImageObject(ScannedJpeg())}));
  const Picture before = Render("scan.pdf");
  ASSERT_TRUE(Rework("scan.pdf", kPellixSearchable));
  EXPECT_TRUE(Render("scan.pdf") == before);
  EXPECT_THAT(RunProgram({"pdftotext", "-cropbox", "-bbox", "scan.pdf", "-"}).out,
              ::testing::ContainsRegex(R"(xMin="14[4-9]\.[0-9]*" yMin="2[2-9]\.[^>]*>report<)"));
}

// Each page shows the scan at its own resolution, but not as it is stored, so the text must be read
// from the page as it shows.
TEST_F(ScanTest, TextLiesOnItsWordsWhereverThePageShowsThem) {
  const struct {
    const char* name;
    const char* page;
    const char* content;
    const char* report;  // Where pdftotext finds the word, when it can be seen.
  } cases[] = {
      {"within margins", "/MediaBox[0 0 480 336]", "q 432 0 0 288 24 24 cm /I Do Q",
       R"(xMin="1(69|7[0-2])\.[0-9]*" yMin="4[7-9]\.[^>]*>report<)"},
      {"upside down", "/MediaBox[0 0 432 288]", "q -432 0 0 -288 432 288 cm /I Do Q",
       R"(xMin="23[2-4]\.[0-9]*" yMin="2(39|40)\.[^>]*>report<)"},
      {"turned by its page", "/MediaBox[0 0 432 288]/Rotate 180", kDrawScan,
       R"(xMin="23[2-4]\.[0-9]*" yMin="2(39|40)\.[^>]*>report<)"},
      {"half hidden", "/MediaBox[0 0 432 288]", "0 0 432 144 re W n q 432 0 0 288 0 0 cm /I Do Q",
       nullptr},
  };
  const std::string image = ScannedImageObject(ScannedJpeg());
  for (const auto& [name, page, content, report] : cases) {
    Write("scan.pdf",
          PdfOfObjects({"<</Type/Catalog/Pages 2 0 R>>", "<</Type/Pages/Count 1/Kids[3 0 R]>>",
                        fmt::format("<</Type/Page/Parent 2 0 R{}/Contents 4 0 R"
                                    "/Resources<</XObject<</I 5 0 R>>>>>>",
                                    page),
                        StreamObject(content), image}));
    ASSERT_TRUE(Rework("scan.pdf", kPellixSearchable)) << name;
    const std::string words = RunProgram({"pdftotext", "-bbox", "scan.pdf", "-"}).out;
    if (report) {
      EXPECT_THAT(words, ::testing::ContainsRegex(report)) << name;
    } else {
      EXPECT_THAT(words, ::testing::Not(HasSubstr(">report<"))) << name;
    }
  }
}

TEST_F(ScanTest, PagesThatWouldSufferOrNotShrinkStayAsTheyAre) {
  const std::string jpeg = ScannedJpeg();
  const std::string raw =
      "/Subtype/Image/Width 900/Height 600/ColorSpace/DeviceGray/BitsPerComponent 8";
  std::minstd_rand random(1);
  std::string texture(size_t{900} * 600, '\0');
  for (size_t i = 0; i < texture.size(); ++i) {
    texture[i] = static_cast<char>(i % 900 / 8 + random() % 60);
  }
  Write("blank.pdf", PdfOfPicture(StreamObject(std::string(texture.size(), '\xff'), raw)));

  const std::pair<const char*, std::string> cases[] = {
      {"drawn upon",
       PdfOfPicture(ScannedImageObject(jpeg), kDrawScan + std::string(" 0 0 m 9 9 l S"))},
      {"an illustration", PdfOfPicture(ScannedImageObject(jpeg), "150 0 0 100 0 0 cm /I Do")},
      {"cut short", PdfOfPicture(ScannedImageObject(jpeg.substr(0, jpeg.size() / 2)))},
      {"unreadable", PdfOfPicture(StreamObject(jpeg, raw + "/Filter/JPXDecode"))},
      {"a photograph", PdfOfPicture(StreamObject(texture, raw))},
      {"small already", RunProgram({"qpdf", "blank.pdf", "-"}).out}};
  for (const auto& [name, pdf] : cases) {
    Write("in.pdf", pdf);
    EXPECT_TRUE(Rework("in.pdf", kPellixMrc)) << name;
    EXPECT_TRUE(Read("in.pdf") == pdf) << name;
  }
}

TEST_F(ScanTest, PagesWaitingForACoreKeepTheirOrder) {
  std::vector<std::string> headings;
  for (const char* number : {"one", "two", "three", "four", "five"}) {
    headings.push_back(fmt::format("Quarterly report {}", number));
  }
  std::vector<std::string> objects = {"<</Type/Catalog/Pages 2 0 R>>", ""};
  std::string kids;
  for (const std::string& heading : headings) {
    const size_t page = objects.size() + 1;
    kids += fmt::format("{} 0 R ", page);
    objects.push_back(
        fmt::format("<</Type/Page/Parent 2 0 R/MediaBox[0 0 432 288]/Contents {} 0 R"
                    "/Resources<</XObject<</I {} 0 R>>>>>>",
                    page + 1, page + 2));
    objects.push_back(StreamObject(kDrawScan));
    objects.push_back(ScannedImageObject(ScannedJpeg(heading)));
  }
  objects[1] = fmt::format("<</Type/Pages/Count {}/Kids[{}]>>", headings.size(), kids);
  Write("scan.pdf", PdfOfObjects(objects));

  // The helper starts from this thread, and takes its cores.
  cpu_set_t cores;
  ASSERT_EQ(sched_getaffinity(0, sizeof cores, &cores), 0);
  cpu_set_t two = cores;
  for (int core = 0, kept = 0; core < CPU_SETSIZE; ++core) {
    if (CPU_ISSET(core, &two) && ++kept > 2) CPU_CLR(core, &two);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
  const bool reworked = Rework("scan.pdf", kPellixMrc | kPellixSearchable);
  ASSERT_EQ(sched_setaffinity(0, sizeof cores, &cores), 0);
  ASSERT_TRUE(reworked);

  std::vector<std::string> progress;
  for (size_t page = 1; page <= headings.size(); ++page) {
    EXPECT_THAT(PdfText("scan.pdf", static_cast<int>(page)), HasSubstr(headings[page - 1]));
    progress.push_back(fmt::format("Compressing page {} of 5", page));
    progress.push_back(fmt::format("Recognising text on page {} of 5", page));
  }
  EXPECT_EQ(progress_, progress);
}

TEST_F(ScanTest, AMissingLanguageFailsAndLeavesTheFile) {
  const std::string pdf = PdfOfPicture(ScannedImageObject(ScannedJpeg()));
  Write("scan.pdf", pdf);
  SetValue(kPellixKey, u"Language", u"none");
  EXPECT_FALSE(Rework("scan.pdf", kPellixMrc | kPellixSearchable));
  EXPECT_EQ(LastError().detail, "the recognition language none is not installed");
  EXPECT_TRUE(Read("scan.pdf") == pdf);
}

}  // namespace
}  // namespace ravelo::test
