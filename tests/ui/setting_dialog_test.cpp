/*
 * Drives the settings dialog through its controls and checks what the widgets show, what
 * user/Sets.ini holds afterwards and which outside editors were called, as logged in the file
 * "calls". The fixture writes the settings files, makes the dialog handle and selects the first
 * set. A test then hands Edit a step, which runs inside the modal dialog and must close it. A
 * click that opens a further window blocks too, so the step for that window is queued before the
 * click.
 */
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QTest>
#include <thread>

#include "platform/ini_file.h"
#include "ravelo/dialogs.h"
#include "tests/ui/settings_files.h"
#include "tests/ui/window_test.h"

namespace ravelo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

enum { kNew = 4000, kDelete = 4001, kList = 4004, kRestore = 4005, kVersion = 4006 };
enum { kFont = 4008, kCompression = 4010, kSecurity = 4012, kWatermark = 4014 };
enum { kEditWatermark = 4015, kOpacity = 4017, kSlider = 4018, kRename = 4021 };

class SettingDialogTest : public WindowTest {
 protected:
  SettingDialogTest() {
    // Set 1 stores version 2, which the dialog shows as PDF 1.5. Set 2 stores 9, which it shows as
    // PDF 1.4.
    WriteSettings("[General]\nCount=2\n" + SetSection(1, "Title=First\nPDF VERSION=2") +
                  SetSection(2, "Title=Second\nWMSECTION=2\nWMOPACITY=40\nPDF VERSION=9"));
    dialog_ = InitSetDlg(u"user/Sets.ini", u"shipped/Sets.ini");
    // The selection counts from 0 while the sections count from 1, so index 0 is [Control 1].
    SetSelect(dialog_, 0);
  }
  ~SettingDialogTest() override { UnInitSetDlg(dialog_); }

  // The step is queued first because EditIniSet returns only once the dialog has closed. The
  // result is true after OK and false after Cancel or Escape.
  bool Edit(std::function<void()> step) {
    WhenShown(std::move(step));
    return EditIniSet(dialog_, nullptr);
  }

  void AddSet(const QString& name) {
    WhenShown([=] {
      Type(name);
      Click(kOk);
    });
    Click(kNew);
  }

  static std::vector<std::string> Lines() {
    std::vector<std::string> lines;
    for (const auto* line : Item<QListWidget>(kList).findItems("", Qt::MatchContains)) {
      lines.push_back(line->text().toStdString());
    }
    return lines;
  }

  // Loads the file anew on each call, so it sees what was saved and not what the dialog holds in
  // memory. The set counts from 1.
  static std::string Stored(int set, const char16_t* key) {
    const IniFile ini = IniFile::Load(u"user/Sets.ini");
    return WideToUtf8(ini.GetString(u"Control " + IntToWString(set), key));
  }

  // Made in the constructor and released in the destructor; it outlives each Edit, so a test can
  // open the dialog twice on the same handle.
  SetDlg* dialog_;
};

TEST_F(SettingDialogTest, OkStoresANewSetWithItsOptions) {
  EXPECT_TRUE(Edit([&] {
    WhenShown([&] {
      EXPECT_FALSE(Item(kOk).isEnabled());
      // A blank name is refused, and so is "FIRST ", which equals "First" once trimmed and
      // compared without regard to case.
      for (const auto& [name, complaint] :
           {std::pair("  ", "Enter a name"), {"FIRST ", "\"FIRST\""}}) {
        Type(name);
        ExpectMessage(complaint);
        Click(kOk);
      }
      Item<QLineEdit>(1056).setText(" Third ");
      Click(kOk);
    });
    Click(kNew);
    EXPECT_THAT(Lines(), ElementsAre("First", "Second", "Third"));
    EXPECT_EQ(Chosen(kVersion), "PDF 1.4");
    // Click demands an enabled button, so a watermark and a security item are chosen below before
    // 4019, 4020, 1007 and 1011 are clicked.
    EXPECT_THAT(EnabledOf({kOpacity, kSlider, 4019, 4020, 1007, 1011}), IsEmpty());
    EXPECT_FALSE(Item(4024).isVisible() || Item(4025).isVisible() || Item(4026).isVisible());

    Choose(kWatermark, "Two");
    Choose(kSecurity, "One");
    Choose(kFont, "Two");
    Choose(kCompression, "Two");
    Item<QSlider>(kSlider).setValue(30);
    for (const int button : {4019, 4020, 1003, 1007, 1004, 1023, 1022, 1010, 1011, kHelp, kOk}) {
      Click(button);
    }
  }));

  EXPECT_EQ(GetSelect(dialog_), 2);
  // Both numbers mean the new set: index 2 in the first call, section number 3 in the file name.
  EXPECT_EQ(Read("calls"), "settings 2\ndocument Document3.ini\nhelp 2014\n");
  const std::pair<const char16_t*, const char*> expected[] = {
      {u"Title", "Third"},         {u"WMSECTION", "2"},
      {u"WMOPACITY", "30"},        {u"WMBKGROUND", "1"},
      {u"WMONFIRSTPG", "1"},       {u"SECURITYSECTION", "1"},
      {u"FONTSECTION", "2"},       {u"COMPRESSIONSECTION", "2"},
      {u"TELVORIAMRC", "1"},       {u"TELVORIASEARCHABLE", "1"},
      {u"TELVORIAGRAYSCALE", "1"}, {u"NotOptimizeForWebViewing", "1"},
      {u"UseDocumentInfo", "1"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(Stored(3, key), value) << WideToUtf8(key);
}

TEST_F(SettingDialogTest, RenamesInPlaceAndRefusesATakenName) {
  Edit([&] {
    Press(Qt::Key_F2);
    // The first set is the one being renamed, so even its own name in other letters is refused,
    // and the edit field stays open.
    for (const char* refused : {"first", "SECOND", " "}) {
      Type(refused);
      Press(Qt::Key_Return);
      ASSERT_TRUE(Item(kRename).isVisible()) << refused;
    }
    Type("Dropped");
    // Escape ends the edit field alone; the dialog stays open for the next steps.
    Press(Qt::Key_Escape);
    EXPECT_THAT(Lines(), ElementsAre("First", "Second"));

    Press(Qt::Key_Down);
    Press(Qt::Key_F2);
    Type(" Last ");
    // Taking the focus away accepts the name, trimmed, just as Return does.
    Item(kNew).setFocus();
    EXPECT_THAT(Lines(), ElementsAre("First", "Last"));
    Click(kOk);
  });
  EXPECT_EQ(Stored(2, u"Title"), "Last");
}

// What is pasted into a name: a cut falls at a whole character, and a line break is dropped.
TEST_F(SettingDialogTest, NamesKeepWholeCharactersOnOneLine) {
  const QString emoji = QString::fromUtf8("\U0001F600");
  Edit([&] {
    WhenShown([&] {
      auto& name = Item<QLineEdit>(1056);
      // The emoji takes two UTF-16 units, so the whole would be 65 units long. Cutting at 64 would
      // keep half a pair; the name must end after the 63 letters.
      name.insert(QString(63, 'a') + emoji);
      EXPECT_EQ(name.text(), QString(63, 'a'));
      name.clear();
      name.insert("Two\nLines]");
      Click(kOk);
    });
    Click(kNew);
    Click(kOk);
  });
  EXPECT_EQ(Stored(3, u"Title"), "TwoLines]");
  Edit([&] {
    Press(Qt::Key_F2);
    // Without its line break the start has 7 letters, and 56 more make 63, so the emoji falls at
    // the same place as above.
    Item<QLineEdit>(kRename).insert("Re\r\nnamed" + QString(56, 'e') + emoji);
    Press(Qt::Key_Return);
    Click(kOk);
  });
  EXPECT_EQ(Stored(3, u"Title"), "Renamed" + std::string(56, 'e'));
}

// A host may hand the dialog a record that no file can hold.
TEST_F(SettingDialogTest, AFailedSaveSaysWhy) {
  const std::string before = Read("user/Sets.ini");
  Edit([&] {
    // Writes straight into the dialog's record, past the name field that would drop the line
    // break.
    CopyToField(GetSetData(dialog_, 0)->Title, u"Two\nLines");
    ExpectMessage("a setting cannot hold a line break");
    Click(kOk);
    // The failed save leaves the dialog open, so it still has to be closed.
    Click(kCancel);
  });
  EXPECT_EQ(Read("user/Sets.ini"), before);
}

TEST_F(SettingDialogTest, DeletesDownToOneSet) {
  Edit([&] {
    // Cancel must keep the set, or the second round would not be asked about "First" again.
    for (const auto answer : {QMessageBox::Cancel, QMessageBox::Ok}) {
      ExpectMessage("\"First\"", answer);
      Click(kDelete);
    }
    EXPECT_THAT(Lines(), ElementsAre("Second"));
    EXPECT_EQ(Chosen(kWatermark), "Two");
    EXPECT_FALSE(Item(kDelete).isEnabled());
    Click(kOk);
  });
  EXPECT_EQ(GetSetCount(dialog_), 1);
  EXPECT_FALSE(Exists("user/Document1.ini"));
}

TEST_F(SettingDialogTest, CancelPutsEveryFileBack) {
  const auto before = Snapshot("user");
  EXPECT_FALSE(Edit([&] {
    Click(kEditWatermark);
    EXPECT_EQ(Chosen(kWatermark), "Three");
    Click(1010);
    Click(1011);
    AddSet("New");
    ExpectMessage("Replace all sets");
    Click(kRestore);
    EXPECT_THAT(Lines(), ElementsAre("Factory"));
    // The factory set has FONTSECTION=1, and item 1 of each shipped list is titled "Shipped".
    EXPECT_EQ(Chosen(kFont), "Shipped");
    Press(Qt::Key_Escape);
  }));
  EXPECT_EQ(Read("calls"), "watermark 0 " + Absolute("shipped/WatermarkControls.ini") +
                               "\ndocument Document1.ini\n");
  EXPECT_EQ(Snapshot("user"), before);
  // The record in memory goes back as well, not just the files.
  EXPECT_EQ(GetSetData(dialog_, 0)->WatermarkSection, 0);
}

TEST_F(SettingDialogTest, PdfALocksFontsAndSecurityAndNewVersionsWarnUntilToldNotTo) {
  const std::vector<int> locked = {1015, kFont, 4009, 1017, kSecurity, 4013};
  Edit([&] {
    Choose(kVersion, "PDF/A-2b");
    EXPECT_THAT(EnabledOf(locked), IsEmpty());
    Choose(kVersion, "PDF 1.5");
    EXPECT_EQ(EnabledOf(locked), locked);
    // The first round clicks 1026 but cancels, which must not silence the warning: the second
    // round waits for it again.
    for (const int answer : {kCancel, kOk}) {
      WhenShown([=] {
        Click(1026);
        Click(answer);
      });
      Choose(kVersion, "PDF 1.6");
    }
    // No step is queued here, since the warning accepted with 1026 clicked must not return. That
    // choice outlasts the Cancel below, as PDF 1.7 brings no warning in the next Edit either.
    Choose(kVersion, "PDF 2.0");
    Click(kCancel);
  });
  Edit([&] {
    EXPECT_EQ(Chosen(kVersion), "PDF 1.5");
    Choose(kVersion, "PDF 1.7");
    Click(kOk);
  });
  EXPECT_EQ(Stored(1, u"PDF VERSION"), "4");
}

TEST_F(SettingDialogTest, KeepsTheOpacityInRange) {
  SetSelect(dialog_, 1);
  Edit([&] {
    EXPECT_EQ(Chosen(kVersion), "PDF 1.4");
    auto& edit = Item<QLineEdit>(kOpacity);
    EXPECT_EQ(edit.text(), "40");
    edit.setFocus();
    for (const auto& [typed, opacity] : {std::pair("250", 100), {"-4", 0}, {"75", 75}}) {
      edit.selectAll();
      Type(typed);
      EXPECT_EQ(edit.text(), QString::number(opacity));
      EXPECT_EQ(Item<QSlider>(kSlider).value(), opacity);
    }
    // One key press adds one, from 75 to 76.
    Press(Qt::Key_Up);
    Click(kOk);
  });
  EXPECT_EQ(Stored(2, u"WMOPACITY"), "76");
}

TEST_F(SettingDialogTest, AnInvalidSecurityItemThatIsNotMendedIsNotChosen) {
  Edit([&] {
    Choose(kSecurity, "One");
    // Choosing "Two" calls the security editor, which leaves the item unmended, so the choice
    // falls back to "One". The log has a single line, so "One" itself called no editor.
    Choose(kSecurity, "Two");
    EXPECT_EQ(Chosen(kSecurity), "One");
    Click(kOk);
  });
  EXPECT_EQ(Read("calls"), "security\n");
  EXPECT_EQ(Stored(1, u"SECURITYSECTION"), "1");
}

TEST_F(SettingDialogTest, WithoutASelectionOnlyCancelAndHelpWork) {
  SetSelect(dialog_, -1);
  Edit([&] {
    Press(Qt::Key_F2);
    EXPECT_THAT(EnabledOf({kList, kNew, kDelete, kRestore, kVersion, kSlider, 1022, kOk, kHelp}),
                ElementsAre(kHelp));
    Click(kCancel);
  });
}

TEST_F(SettingDialogTest, AnotherThreadCanFlashTheWindow) {
  FlashSetDlg(dialog_);  // There is no window yet.
  Edit([&] {
    const QString caption = TopWindow()->windowTitle();
    int changes = 0;
    QObject::connect(TopWindow(), &QWidget::windowTitleChanged, [&] { ++changes; });
    // The join blocks the window's thread, so FlashSetDlg must return without waiting for that
    // thread. The title changes arrive while qWaitFor runs the event loop.
    std::jthread(FlashSetDlg, dialog_).join();
    EXPECT_TRUE(QTest::qWaitFor([&] { return changes == 6; }, 60'000));
    EXPECT_EQ(TopWindow()->windowTitle(), caption);
    Click(kCancel);
  });
}

}  // namespace
}  // namespace ravelo::test
