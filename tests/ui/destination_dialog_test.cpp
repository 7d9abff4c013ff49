/*
 * Works the destination dialog and the save dialog through their real widgets. A test hands
 * WhenShown the steps for a window before it makes the call that opens that window, because the
 * call returns only after the steps have closed it; a window opened from within the steps is
 * prepared the same way, one level deeper. Outcomes are then read from outside the dialog: from
 * the settings file, from the paths that PathFor returns and from the notes in the file "calls".
 */
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <future>

#include "tests/ui/destination_handle.h"
#include "tests/ui/settings_files.h"
#include "tests/ui/window_test.h"

namespace ravelo::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

enum { kMode = 1011, kRule = 1013, kFolder = 1014, kBrowse = 1015, kMail = 1016 };
enum { kView = 1017, kDeleteSources = 1024 };
// A height of 1,048,576 pixels, so that only the width limits how a text wraps when it is
// measured.
constexpr int kUnlimited = 1 << 20;

class DestinationDialogTest : public WindowTest {
 protected:
  // The cast to a reference throws if another kind of window is on top, so a test fails there and
  // does not go on with the wrong window.
  static QFileDialog& FileDialog() { return dynamic_cast<QFileDialog&>(*TopWindow()); }

  static void Pick(const std::string& path) {
    FileDialog().findChild<QLineEdit*>("fileNameEdit")->setText(Absolute(path).c_str());
    // Accept is protected in QFileDialog but public in QDialog. The call is virtual, so the file
    // dialog's own checks still run.
    static_cast<QDialog&>(FileDialog()).accept();
  }
};

TEST_F(DestinationDialogTest, OkCreatesTheFileOnceTheFolderIsGood) {
  const DestinationHandle destination;
  std::filesystem::create_directory("out");
  WhenShown([&] {
    EXPECT_THAT(EnabledOf({kFolder, kBrowse}), IsEmpty());
    Choose(kMode, "In one folder");
    // Announced before the click, since the message opens during it. The dialog stays open after
    // the refusal, so the next steps work on the same window.
    ExpectMessage("Choose a folder");
    Click(kOk);
    Item<QLineEdit>(kFolder).setText("/gone/");
    ExpectMessage("not found.\n/gone/");
    Click(kOk);
    // Browsing opens a second window inside the click, so its steps have to be waiting already.
    WhenShown([] { Pick("out"); });
    Click(kBrowse);

    Choose(kRule, "Add a number to the name");
    // After No the second click must ask again, so No has to leave the option off. Yes then leaves
    // it on, as the stored settings show below.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
      ExpectMessage("will be deleted", answer);
      Click(kDeleteSources);
    }
    // The plus turns the enumerator into an int, which gives the braced list a single element
    // type.
    for (const int button : {+kView, kHelp, kOk}) Click(button);
  });
  EXPECT_TRUE(EditNamingMode(destination));

  // Given no keys, this handle writes nothing and reads what the first dialog stored.
  const DestinationHandle stored;
  EXPECT_EQ(stored.PathFor("a.txt"), Absolute("out/a.pdf"));
  // The same source again: the call above has already created out/a.pdf, so the rule adds a number
  // and gives a_1.pdf.
  EXPECT_EQ(stored.PathFor("a.txt"), Absolute("out/a_1.pdf"));
  EXPECT_TRUE(IsAutoView(stored) && IsDeleteSourceFiles(stored) && !IsSendEMail(stored));
  EXPECT_EQ(Read("calls"), "help 2015\n");
}

TEST_F(DestinationDialogTest, MailModeBorrowsTheMailBoxAndCancelChangesNothing) {
  const DestinationHandle destination("NamingMode=1");
  const auto before = Snapshot("settings");
  WhenShown([&] {
    // Neither "sheafline" nor "dms" exists in the sandbox, so the two optional deliveries are left
    // out of the list.
    EXPECT_EQ(Item<QComboBox>(kMode).count(), 4);
    Choose(kMode, "Send by e-mail");
    // Of the three controls only kView stays enabled. The mail box is shown ticked but locked
    // while this mode is chosen, and gets its own state back with the next mode.
    EXPECT_THAT(EnabledOf({kRule, kMail, kView}), ElementsAre(kView));
    EXPECT_TRUE(Item<QAbstractButton>(kMail).isChecked());
    Choose(kMode, "Ask each time");
    EXPECT_FALSE(Item<QAbstractButton>(kMail).isChecked());
    Click(kCancel);
  });
  EXPECT_FALSE(EditNamingMode(destination));
  EXPECT_EQ(GetNamingMode(destination), kNamingBesideSource);
  EXPECT_EQ(Snapshot("settings"), before);
}

// A job honours a stored mode whose module is missing, so the dialog shows and keeps it.
TEST_F(DestinationDialogTest, OffersTheDeliveriesThatAreThereAndKeepsTheStoredOne) {
  const DestinationHandle destination("NamingMode=4");
  WhenShown([&] {
    EXPECT_EQ(Chosen(kMode), "In document management");
    EXPECT_EQ(Item<QComboBox>(kMode).findText("In the desktop document manager"), -1);
    Click(kOk);
  });
  EXPECT_TRUE(EditNamingMode(destination));
  EXPECT_TRUE(IsSaveResultToDMS(destination));
  EXPECT_THAT(Read("settings/Destination.ini"), HasSubstr("NamingMode=4"));

  Write("sheafline", "");
  WhenShown([&] {
    Choose(kMode, "In the desktop document manager");
    Click(kOk);
  });
  EditNamingMode(destination);
  EXPECT_TRUE(IsSendResultToSheafline(destination));
  WhenShown([&] {
    // The stored mode is another one by now and "dms" is still missing, so nothing keeps this
    // entry in the list.
    EXPECT_EQ(Item<QComboBox>(kMode).findText("In document management"), -1);
    Click(kCancel);
  });
  EditNamingMode(destination);

  Write("dms", "");
  WhenShown([&] {
    Choose(kMode, "In document management");
    Click(kOk);
  });
  EditNamingMode(destination);
  EXPECT_TRUE(IsSaveResultToDMS(destination));
}

TEST_F(DestinationDialogTest, TheSaveDialogTakesANewNameOrAConfirmedOldOne) {
  const DestinationHandle destination("NamingMode=1");
  Write("in/a.pdf", "old");
  WhenShown([&] {
    // The dialog proposes the name made from the source. With no selection, value(0) gives an
    // empty string instead of reading past the end.
    EXPECT_EQ(FileDialog().selectedFiles().value(0).toStdString(), Absolute("in/a.pdf"));
    ExpectMessage("already exists", QMessageBox::Yes);
    Pick("in/a.pdf");
  });
  EXPECT_EQ(destination.PathFor(Absolute("in/a.txt")), Absolute("in/a.pdf"));

  WhenShown([] { Pick("in/new.v2"); });
  // No in/b.pdf is in the way, so it is the non-null last argument that brings up the dialog. The
  // ending ".v2" is not taken for the type: ".pdf" is added after it.
  EXPECT_EQ(destination.PathFor("in/b.txt", "ask"), Absolute("in/new.v2.pdf"));
  EXPECT_THAT(List("in"), ElementsAre("a.pdf", "new.v2.pdf"));
}

TEST_F(DestinationDialogTest, APathTooLongForAResultWrapsWithinItsMessage) {
  const DestinationHandle destination("NamingMode=1");
  // A folder name of 250 characters can still be created, so the folder exists and only the length
  // of the result's path is at fault.
  const std::string folder = Absolute("in/" + std::string(250, 'Q'));
  std::filesystem::create_directories(folder);
  WhenShown([&] {
    auto& box = dynamic_cast<QMessageBox&>(*TopWindow());
    auto& label = *box.findChild<QLabel*>("qt_msgbox_label");
    // A word that cannot be broken makes this rectangle wider than the label, which is how a path
    // running out of the message would show.
    const QRect text =
        QFontMetrics(label.font())
            .boundingRect(QRect(0, 0, label.width(), kUnlimited), Qt::TextWordWrap, label.text());
    EXPECT_LE(text.width(), label.width());
    EXPECT_LE(label.geometry().right(), box.width());

    const std::string path = folder + "/a.pdf";
    // The label's text has zero-width spaces in the path to give it places to wrap. They are taken
    // out for this comparison, but the copied text below must be free of them by itself.
    EXPECT_THAT(label.text().remove(QChar(0x200B)).toStdString(), HasSubstr("long.\n" + path));
    // As the user who selects the text and copies it.
    label.setSelection(0, static_cast<int>(label.text().size()));
    QTest::keyClick(&label, Qt::Key_C, Qt::ControlModifier);
    EXPECT_THAT(QGuiApplication::clipboard()->text().toStdString(), HasSubstr(path));
    // Closing the message leads on to the save dialog. Rejecting that one is what makes PathFor
    // return an empty path.
    WhenShown([] { static_cast<QDialog&>(FileDialog()).reject(); });
    box.button(QMessageBox::Ok)->click();
  });
  EXPECT_EQ(destination.PathFor(folder + "/a.txt"), "");
}

TEST_F(DestinationDialogTest, AWorkerCanAskThroughTheHostsThread) {
  const DestinationHandle destination("NamingMode=0");
  WhenShown([] { Pick("asked.pdf"); });
  // The dialog needs this thread's event loop, so the test waits in short turns of qWait. Calling
  // get() at once would block the loop that has to show the window.
  auto path = std::async(std::launch::async, [&] { return destination.PathFor("a.txt"); });
  while (path.wait_for(std::chrono::seconds(0)) != std::future_status::ready) QTest::qWait(1);
  EXPECT_EQ(path.get(), Absolute("asked.pdf"));
}

TEST_F(DestinationDialogTest, AWorkerDoesNotWaitForAHostThatWaitsForIt) {
  const DestinationHandle destination("NamingMode=0");
  // Here the host blocks in get() and handles no events. The worker must give up with an empty
  // path, or both would wait for ever.
  EXPECT_EQ(std::async(std::launch::async, [&] { return destination.PathFor("a.txt"); }).get(), "");
  // Handles whatever the worker's request left in the queue, while the handle still exists.
  QApplication::processEvents();
}

}  // namespace
}  // namespace ravelo::test
