/*
 * Opens the small popups one at a time, works them with keys and clicks, and checks what they
 * report to their caller. Further tests look at the building blocks beneath them: the pictures in
 * the skins and the lists that have to show long entries. As the popups block their caller, the
 * steps are handed to WhenShown before each call that opens one.
 */
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <optional>

#include "platform/module.h"
#include "ravelo/batch.h"
#include "ravelo/dialogs.h"
#include "tests/ui/window_test.h"
#include "ui/position_cells.h"
#include "ui/windows/controls.h"
#include "ui/windows/pictures.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

enum { kCaption = 1049, kRepeat = 1050, kPicture = 1071 };

class PopupsTest : public WindowTest {
 protected:
  using Sent = std::optional<std::tuple<unsigned, uintptr_t, intptr_t>>;

  // Opens the overlay popup at a position and returns the notification it sent, or an empty value
  // if it sent none. The callback gets the address of the local variable as its context, which
  // holds because the popup returns only after it is closed.
  Sent PickPosition(int position, std::function<void()> step) {
    Sent sent;
    const NotifyWindow window = {
        [](unsigned message, uintptr_t code, intptr_t flag, void* context) {
          static_cast<Sent*>(context)->emplace(message, code, flag);
        },
        &sent};
    WhenShown(std::move(step));
    // The 77 is the message number that the popup has to hand back in its notification.
    PopupOverlayDlg(nullptr, position, 0, &window, 77);
    return sent;
  }

  static std::string Caption() { return Item<QLabel>(kCaption).text().toStdString(); }
};

TEST_F(PopupsTest, ThePositionFollowsKeysAndClicks) {
  const Sent sent = PickPosition(12, [] {
    EXPECT_EQ(Caption(), "Middle left");
    const QImage first_picture = Item(kPicture).grab().toImage();
    // The keys wrap round at the edges: Left from "Middle left" gives "Middle right", and Down
    // from "Bottom right" gives "Top right".
    for (const auto& [key, caption] : {std::pair(Qt::Key_Left, "Middle right"),
                                       {Qt::Key_Down, "Bottom right"},
                                       {Qt::Key_Down, "Top right"},
                                       {Qt::Key_Right, "Top left"},
                                       {Qt::Key_Up, "Bottom left"}}) {
      Press(key);
      EXPECT_EQ(Caption(), caption);
    }
    // The caption alone could change while the drawing stood still, so the picture is compared
    // too.
    EXPECT_NE(Item(kPicture).grab().toImage(), first_picture);

    QWidget& picture = Item(kPicture);
    QTest::mouseClick(&picture, Qt::LeftButton, {}, {picture.width() / 2, 5});
    // The later click replaces the earlier one, and its position 5 is what gets sent. The final 1
    // in the notification is the repeat option.
    QTest::mouseClick(&picture, Qt::LeftButton, {}, {picture.width() * 3 / 10, 5});
    Click(kRepeat);
    Click(kOk);
  });
  EXPECT_EQ(sent, Sent({77, 5, 1}));

  // A position out of range falls back to the centre. Cancel sends nothing, so the returned
  // optional is empty and counts as false.
  EXPECT_FALSE(PickPosition(-3, [] {
    EXPECT_EQ(Caption(), "Center");
    Click(kCancel);
  }));
}

TEST_F(PopupsTest, CoverSheetAndCombineAnswerOnlyAfterOk) {
  for (const auto& [popup, button] :
       {std::pair(&PopupCoverSheetDlg, 1005), {PopupCombineDlg, 1013}}) {
    for (const int answer : {kOk, kCancel}) {
      WhenShown([answer, choice = button] {
        Click(choice);
        Click(answer);
      });
      // These popups answer 0 for OK and 1 for Cancel.
      EXPECT_EQ(popup(1), answer == kOk ? 0 : 1);
    }
  }
}

TEST_F(PopupsTest, TheFormatsStayOnTheScreenUntilEscape) {
  // The batch module is initialized before the window opens and released once it has closed.
  BatchInitial(nullptr);
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  WhenShown([&] {
    const std::string text = Item<QLabel>(1033).text().toStdString();
    EXPECT_THAT(text, ::testing::StartsWith("PDF (*.pdf)\n"));
    EXPECT_THAT(text, HasSubstr("PostScript (*.eps,*.ps)"));
    // A format without file endings would show up as an empty pair of brackets.
    EXPECT_THAT(text, Not(HasSubstr("()")));
    // Opened 5 pixels from the right edge, the window would run off the screen, so it must be
    // moved left until its right side meets the edge. The height of 20 is kept.
    EXPECT_EQ(TopWindow()->geometry().topRight(), QPoint(screen.right(), 20));
    Press(Qt::Key_Escape);
  });
  const ScreenPoint point = {screen.right() - 5, 20};
  PopupSupportDlg(&point, nullptr);
  BatchRelease();
}

using ControlsTest = WindowTest;

TEST_F(ControlsTest, EverySkinHasEveryPictureInThreeScales) {
  for (const char16_t* name :
       {u"Lumbra.so", u"Lumbra_gray.so", u"Lumbra_lightgray.so", u"Lumbra_blue.so"}) {
    const ResourceModule skin = ResourceModule::Load(LocateModule(name));
    // Number 108 is not taken from the table of positions, so it is added by hand.
    std::vector<int> ids = {108};
    for (const PositionCell& cell : kPositionCells) ids.push_back(cell.picture);
    for (const int id : ids) {
      // Three numbers in a row hold one picture at 1, 1.5 and 2 times its size: a width of 20
      // calls for 30 and 40.
      const int width = LoadPngResourceBitmap(skin, id).width();
      EXPECT_GT(width, 0) << id;
      EXPECT_EQ(LoadPngResourceBitmap(skin, id + 1).width(), width * 3 / 2);
      EXPECT_EQ(LoadPngResourceBitmap(skin, id + 2).width(), width * 2);
    }
  }
  // A module that was never loaded must give a null picture, not fail.
  EXPECT_TRUE(LoadPngResourceBitmap(ResourceModule(), 108).isNull());
}

TEST_F(ControlsTest, LongEntriesCanBeReadWhole) {
  const QStringList entries = {"short", QString(40, 'W')};
  const int long_width = QFontMetrics(QApplication::font()).horizontalAdvance(entries[1]);

  CDropListEx drop_list;
  drop_list.addItems(entries);
  // Far narrower than the 40 wide letters, so the opened list has to grow beyond its box.
  drop_list.setFixedWidth(80);
  drop_list.showPopup();
  EXPECT_GE(drop_list.view()->width(), long_width);
  drop_list.hidePopup();

  CTipListBox list;
  list.addItems(entries);
  list.setFixedWidth(120);
  list.show();
  // The short row goes first, since the tip of the long one could still be showing afterwards.
  for (const int row : {0, 1}) {
    const QPoint point = list.visualItemRect(list.item(row)).topLeft() + QPoint(3, 3);
    QHelpEvent hover(QEvent::ToolTip, point, list.mapToGlobal(point));
    // Sent directly and handled before the call returns, so the tip can be read in the next line.
    QApplication::sendEvent(list.viewport(), &hover);
    EXPECT_EQ(QToolTip::text().contains(entries[row]), row == 1);
  }
}

}  // namespace
}  // namespace ravelo::test
