// From the dialogs, with the real editors behind them, to a converted file.

#include "platform/folders.h"
#include "ravelo/dialogs.h"
#include "tests/editors/user.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/ui/window_test.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;

using WholeWayTest = WindowTest;

TEST_F(WholeWayTest, ASetMadeInTheDialogsStampsAndProtects) {
  ASSERT_EQ(Ravelo({"sets"}).status, 0);
  SetDlg* dialog = InitSetDlg((UserDataFolder() + u"SettingSets.ini").c_str(),
                              (InstallFolder() + u"defaults/SettingSets.ini").c_str());
  SetSelect(dialog, 0);
  const user::Step ok = user::Click("OK");
  const user::Step edit_watermarks = [](QWidget&) { Click(4015); };
  const user::Step edit_passwords = [](QWidget&) { Click(4013); };
  user::Follow({user::Click("New…"), user::Type("Name of the new set", "Board"), ok,  //
                edit_watermarks, user::Click("New…"), user::Type("Name", "Stamp"), ok,
                user::Type("Text", "SECRET"), user::Type("Angle", "0"), ok,
                user::See("Watermark", "Stamp"),  //
                edit_passwords, user::Click("New…"), user::Type("Name", "Locked"), ok,
                user::Type("To open", "sésame"), ok, user::See("Security", "Locked"), ok},
               [&] { EXPECT_TRUE(EditIniSet(dialog, nullptr)); });
  UnInitSetDlg(dialog);

  Write("minutes.pdf", SamplePdf({"Minutes"}));
  const Outcome outcome = Ravelo({"convert", "minutes.pdf", "--set", "Board"});
  ASSERT_EQ(outcome.status, 0) << outcome;
  EXPECT_FALSE(IsSoundPdf("minutes_1.pdf"));
  EXPECT_TRUE(IsSoundPdf("minutes_1.pdf", "sésame"));
  EXPECT_THAT(PdfText("minutes_1.pdf", 1, "sésame"), HasSubstr("SECRET"));
}

}  // namespace
}  // namespace ravelo::test
