/*
 * Checks that without a reachable display each dialog gives its negative answer, and that the
 * message box writes its text to stderr instead.
 */
#include "platform/dialogs.h"

#include <cstdlib>
#include <thread>

#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using DialogsTest = Sandbox;

TEST_F(DialogsTest, WithoutALiveDisplayNothingWaitsOrAborts) {
  for (const char* display : {"", ":48213", "nonsense"}) {
    setenv("DISPLAY", display, 1);
    // Joined within the loop, so the next setenv cannot run while this thread may still read the
    // environment.
    std::jthread([] {
      EXPECT_FALSE(HasDisplay());
      ::testing::internal::CaptureStderr();
      EXPECT_FALSE(ShowMessageBox({u"Ravelo", u"Go on?", MessageKind::kYesOrNo}));
      EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Ravelo: Go on?\n");
      EXPECT_EQ(ShowSaveDialog({.initial_path = u"/a.pdf"}), u"");
      EXPECT_EQ(ShowChoiceDialog({.choices = {u"one"}}), std::nullopt);
    }).join();
  }
}

}  // namespace
}  // namespace ravelo::test
