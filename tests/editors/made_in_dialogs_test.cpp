/*
 * Drives the settings dialogs as a person would, then converts a file with the set made there and
 * judges the PDF with outside tools. EditSettings opens the dialog on the user's settings file,
 * and Follow plays the script while EditIniSet runs. Nothing passes from the dialogs to the
 * convert command but the set's name, Board, and what was saved, so a failure in the later checks
 * can come from either half.
 */
#include <QImage>
#include <memory>

#include "platform/folders.h"
#include "ravelo/dialogs.h"
#include "tests/editors/user.h"
#include "tests/support/judges.h"
#include "tests/support/offscreen.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using namespace user;
using ::testing::AllOf;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// What `ravelo settings` does, in this process.
void EditSettings(const Script& script) {
  ASSERT_EQ(Ravelo({"sets"}).status, 0);  // The first command makes the user's files.
  const std::unique_ptr<SetDlg, decltype(&UnInitSetDlg)> dialog(
      InitSetDlg((UserDataFolder() + u"SettingSets.ini").c_str(),
                 (InstallFolder() + u"defaults/SettingSets.ini").c_str()),
      UnInitSetDlg);
  SetSelect(dialog.get(), 0);
  Follow(script, [&] { EXPECT_TRUE(EditIniSet(dialog.get(), nullptr)); });
}

using MadeInDialogs = Sandbox;

// One pass covers a group of watermarks, two passwords, a permission, the title and a custom
// entry.
TEST_F(MadeInDialogs, ASetStampsDescribesAndProtectsAResult) {
  // Widgets need a living QApplication, so it is made before the dialogs and outlives them.
  const QApplication application = OffscreenApplication();
  // A plain colour lets single pixels show where the logo lies.
  QImage logo(40, 40, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  ASSERT_TRUE(logo.save("logo.png"));
  Write("report.pdf", SamplePdf({"one", "two"}));

  // clang-format off
  EditSettings({
      Click("New…"), Type("Name of the new set", "Board"), Click("OK"),
      Click("Edit watermarks"),
          Click("New…"), Type("Name", "Words"), Click("OK"),
          Type("Text", "Secret %P%"),
          Click("New…"), Type("Name", "Logo"), Click("OK"),
          Choose("Kind", "Picture"), Type("File", "logo.png"),
          Click("Placement"), Choose("Anchor", "Bottom right"), Type("Width", "1"),
          Click("New…"), Type("Name", "Both"), Click("OK"),
          Choose("Kind", "Group of watermarks"), Choose("Members", "Words"),
          Choose("Members", "Logo"), Click("OK"),
      Click("Edit passwords"),
          Click("New…"), Type("Name", "Members"), Click("OK"),
          Type("To open", "sésame"), Type("For full access", "master"),
          Click("Permissions"), Choose("Printing", "Not allowed"), Click("OK"),
      Click("Set the document information"), Click("Edit document information"),
          Type("Title", "Minutes"),
          Click("Custom entries"), Click("Add"), Press("Case\t"), Press("2041"), Click("OK"),
      See("Watermark", "Both"), See("Security", "Members"), Click("OK")});
  // clang-format on

  const Outcome outcome = Ravelo({"convert", "report.pdf", "--set", "Board", "-o", "out"});
  ASSERT_EQ(outcome.status, 0) << outcome;
  const std::string result = "out/report.pdf";
  // Without a password qpdf cannot open the file, so a zero status here would mean that it is not
  // protected.
  EXPECT_NE(RunProgram({"qpdf", "--check", result}).status, 0);
  EXPECT_TRUE(IsSoundPdf(result, "sésame"));
  // The text watermark was typed as "Secret %P%", so page 2 must read "Secret 2".
  EXPECT_THAT(PdfText(result, 2, "sésame"), AllOf(HasSubstr("two"), HasSubstr("Secret 2")));
  EXPECT_THAT(RunProgram({"pdfinfo", "-upw", "sésame", result}).out,
              AllOf(HasSubstr("print:no"), HasSubstr("AES-256")));

  // The full access password gives an open copy, which the calls below read without a password.
  ASSERT_EQ(RunProgram({"qpdf", "--decrypt", "--password=master", result, "open.pdf"}).status, 0);
  EXPECT_THAT(RunProgram({"pdfinfo", "-custom", "open.pdf"}).out,
              AllOf(ContainsRegex("Title: +Minutes"), ContainsRegex("Case: +2041")));
  const Picture page = Render("open.pdf");
  // The logo must cover the point 36 pixels in from the right and bottom edges but not the one 100
  // pixels in from the right, which tests its place and its width together.
  EXPECT_TRUE(IsNear(page.At(page.width - 36, page.height - 36), {0, 0, 255}));
  EXPECT_TRUE(IsNear(page.At(page.width - 100, page.height - 36), {255, 255, 255}));
}

}  // namespace
}  // namespace ravelo::test
