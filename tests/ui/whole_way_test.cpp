// From the dialogs, with the real editors behind them, to a converted file.

#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/text.h"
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

// Builds a set, a watermark and a password purely through the windows, then converts with that set
// in a separate command, so the two share nothing but the saved files.
TEST_F(WholeWayTest, ASetMadeInTheDialogsStampsAndProtects) {
  ASSERT_EQ(Ravelo({"sets"}).status, 0);
  SetDlg* dialog = InitSetDlg((UserDataFolder() + u"SettingSets.ini").c_str(),
                              (InstallFolder() + u"defaults/SettingSets.ini").c_str());
  SetSelect(dialog, 0);
  const user::Step ok = user::Click("OK");
  // The step ignores the widget it is given, because Click looks up the control in the top window
  // itself.
  const user::Step edit_watermarks = [](QWidget&) { Click(4015); };
  const user::Step edit_passwords = [](QWidget&) { Click(4013); };
  // The order follows the nesting of the windows. Each new item has one OK for its name and one
  // for its editor, the See steps check that the set dialog has taken the item over, and the last
  // OK closes that dialog.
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
  // The result must not open without the password, and must be sound with it.
  EXPECT_FALSE(IsSoundPdf("minutes_1.pdf"));
  EXPECT_TRUE(IsSoundPdf("minutes_1.pdf", "sésame"));
  EXPECT_THAT(PdfText("minutes_1.pdf", 1, "sésame"), HasSubstr("SECRET"));
}

// The password list was cut off within its last item, so a job refuses the set that names it;
// opening the editor and leaving it, or pressing OK on it unchanged, keeps it so.
TEST_F(WholeWayTest, AnEditorThatIsOpenedAndLeftWritesNothing) {
  ASSERT_EQ(Ravelo({"sets"}).status, 0);
  const std::u16string sets_file = UserDataFolder() + u"SettingSets.ini";
  IniFile sets = IniFile::Load(sets_file);
  // Makes the first set use item 1 of the password list, the item that is cut off below.
  sets.SetInt(u"Control 1", u"SECURITYSECTION", 1);
  ASSERT_TRUE(sets.Save(sets_file));
  const std::string list = WideToUtf8(UserDataFolder()) + "SecurityControls.ini";
  const std::string cut =
      "[General]\nCount=1\n[Control 1]\nTitle=Board\nEncryptionLevel=2560\nOpenPassword=sec";
  Write(list, cut);
  Write("minutes.pdf", SamplePdf({"Minutes"}));
  // A refusal means both a failing status and no result, so an unprotected file cannot pass for
  // one.
  const auto refused = [] {
    const Outcome outcome = Ravelo({"convert", "minutes.pdf", "-o", "out"});
    return outcome.status == 1 && !Exists("out/minutes.pdf");
  };
  // Shows that the job is refused before any editor opens; otherwise the last check would prove
  // nothing about the editor.
  ASSERT_TRUE(refused());

  SetDlg* dialog =
      InitSetDlg(sets_file.c_str(), (InstallFolder() + u"defaults/SettingSets.ini").c_str());
  SetSelect(dialog, 0);
  const user::Step edit_passwords = [](QWidget&) { Click(4013); };
  // The editor is opened twice. Cancel leaves it at once; OK brings a message and keeps it open,
  // so a second Cancel is needed. The set dialog itself is still accepted with OK.
  user::Follow({edit_passwords, user::See("Item to use", "(No security)|Board (cut off)"),
                user::Click("Cancel"), edit_passwords, user::Click("OK"),
                user::Acknowledge("cut off within this item"), user::Click("Cancel"),
                user::See("Security", "Board"), user::Click("OK")},
               [&] { EXPECT_TRUE(EditIniSet(dialog, nullptr)); });
  UnInitSetDlg(dialog);
  // Compares the bytes, since even an added line break at the end could hide that the password is
  // incomplete.
  EXPECT_EQ(Read(list), cut);
  EXPECT_TRUE(refused());
}

}  // namespace
}  // namespace ravelo::test
