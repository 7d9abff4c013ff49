/*
 * Runs the settings and help windows on Qt's offscreen platform and works them as a user would.
 * Each call under test stays in its dialog's own event loop until the dialog closes, so a test
 * first queues its work with Expect and then makes the call. The queued step finds the open
 * dialog, uses it and closes it, which lets the call return.
 */
#include <QApplication>
#include <QInputDialog>
#include <QTextBrowser>
#include <QTimer>
#include <cstdlib>

#include "tests/pellix/pellix_test.h"

namespace ravelo::test {
namespace {

class PellixWindows : public PellixTest {
 protected:
  // Has `use` work the next dialog that opens, which then closes with that result.
  template <typename Use>
  static void Expect(Use use, QDialog::DialogCode result) {
    // A zero timer fires once an event loop runs, here that of the dialog. The lambda copies `use`
    // and `result`, as Expect has returned by then.
    QTimer::singleShot(0, [=] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_TRUE(dialog);
      use(*dialog);
      dialog->done(result);
    });
  }

 private:
  // QApplication keeps references to the count and the arguments, so these members stand before it
  // and outlive it.
  char words_[3][16] = {"test", "-platform", "offscreen"};
  char* arguments_[4] = {words_[0], words_[1], words_[2], nullptr};
  int count_ = 3;
  QApplication application_{count_, arguments_};
};

TEST_F(PellixWindows, TheLanguageIsChosenAmongThoseInstalled) {
  for (const std::string name : {"deu", "eng", "osd"}) Write("data/" + name + ".traineddata", "");
  setenv("TESSDATA_PREFIX", "data", 1);
  const auto choose_german = [](QDialog& dialog) {
    auto& list = dynamic_cast<QInputDialog&>(dialog);
    EXPECT_EQ(list.comboBoxItems(), QStringList({"deu", "eng"}));
    EXPECT_EQ(list.textValue(), "eng");
    list.setTextValue("deu");
  };
  // Rejected comes first: the second round still finds "eng" selected, so the cancelled choice of
  // "deu" was not stored.
  for (const QDialog::DialogCode result : {QDialog::Rejected, QDialog::Accepted}) {
    Expect(choose_german, result);
    pellix_.Find<ShowSettingsProc>("ShowSettings")(kPellixSearchable, nullptr);
  }
  EXPECT_EQ(Registry::Read().GetString(kPellixKey, u"Language"), u"deu");
  unsetenv("TESSDATA_PREFIX");
}

TEST_F(PellixWindows, HelpShowsTheShippedPage) {
  for (const auto& [id, word] : {std::pair(kPellixHelpSettingSets, "setting set"),
                                 {kPellixHelpDestination, "destination"}}) {
    std::string heading;
    Expect(
        [&](QDialog& dialog) {
          heading = dialog.findChild<QTextBrowser*>()
                        ->toPlainText()
                        .section('\n', 0, 0)
                        .toLower()
                        .toStdString();
        },
        QDialog::Rejected);
    pellix_.Find<ShowHelpProc>("ShowHelp")(id);
    EXPECT_THAT(heading, ::testing::HasSubstr(word));
  }
}

}  // namespace
}  // namespace ravelo::test
