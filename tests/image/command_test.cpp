// Images through the command, from end to end.
#include "tests/image/samples.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ImageCommand = Sandbox;

TEST_F(ImageCommand, GoesByTheDataAndGoesOnAfterABadFile) {
  WriteQuarterPictures();
  // The name says PNG but the data is BMP, and the conversion has to follow the data.
  Make("convert colors.ppm bmp:misnamed.png");
  Write("cut.bmp", Read("misnamed.png").substr(0, 200));

  const Outcome outcome = Ravelo({"convert", "cut.bmp", "misnamed.png", "-o", "results"});
  // One bad file makes the status 1, even though the file after it is converted.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, HasSubstr("cut.bmp: the image is cut off"));
  ASSERT_THAT(List("results"), ElementsAre("misnamed.pdf"));
  EXPECT_THAT(TemporaryFiles(), ElementsAre());
  // Shows takes no file name and looks at out.pdf, so the result is copied there.
  Write("out.pdf", Read("results/misnamed.pdf"));
  EXPECT_TRUE(IsSoundPdf("out.pdf"));
  EXPECT_TRUE(Shows(kColors));
}

TEST_F(ImageCommand, AScanBecomesSearchable) {
  Write("page.pdf", SamplePdf({"Quarterly report"}));
  // The scan holds the words only as pixels, so text found in the PDF has to come from
  // recognition.
  Make("pdftoppm -png -gray -r 200 -singlefile page.pdf scan");
  WriteSet("TELVORIASEARCHABLE=1");

  const Outcome outcome = Ravelo({"convert", "scan.png", "-o", ".", "--sets", "sets.ini"});
  ASSERT_EQ(outcome.status, 0) << outcome;
  EXPECT_THAT(PdfText("scan.pdf"), HasSubstr("Quarterly report"));
}

}  // namespace
}  // namespace ravelo::test
