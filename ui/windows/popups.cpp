/*
 * Implements three small dialogs on top of TemplateDialog. The note with the formats sizes itself
 * to its text and blocks in ShowAt until it is dismissed. The other two take a starting choice in
 * the constructor and read the answer back from their buttons in choice().
 */
#include "ui/windows/popups.h"

#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include "platform/qt/text.h"
#include "ui/windows/placement.h"

namespace ravelo {
namespace {

constexpr int kSupportTemplate = 167;
constexpr int kSupportText = 1033;
constexpr int kSupportMargin = 5;
constexpr QColor kSupportBackground(255, 255, 252);

constexpr int kCoverSheetTemplate = 183;
// The buttons have consecutive ids, 1005 for choice 0 and 1006 for choice 1.
constexpr int kFirstCoverButton = 1005;
constexpr int kCoverChoices = 2;

constexpr int kCombineTemplate = 195;
constexpr int kCombineBox = 1013;

}  // namespace

CSupportDlg::CSupportDlg(const std::vector<std::u16string>& lines)
    : TemplateDialog(kSupportTemplate, nullptr) {
  setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
  QStringList text;
  for (const std::u16string& line : lines) text.append(ToQString(line));

  auto* label = Item<QLabel>(kSupportText);
  // Makes the note the label's owner, whatever parent it had.
  label->setParent(this);
  label->setPalette(QPalette(kSupportBackground));
  // The lines are shown literally, never read as markup.
  label->setTextFormat(Qt::PlainText);
  label->setText(text.join('\n'));
  // The margin must be set before adjustSize, because the note takes its fixed size from the
  // label.
  label->setMargin(kSupportMargin);
  label->adjustSize();
  setFixedSize(label->size());
}

void CSupportDlg::ShowAt(const ScreenPoint* point) {
  PlaceOnScreen(*this, point ? QPoint(point->x, point->y) : QCursor::pos());
  // Keeps the caller waiting while events still run; finished, which reject() also emits, ends the
  // loop.
  QEventLoop loop;
  connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
  show();
  loop.exec();
}

void CSupportDlg::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  // Leaves one pixel of the black showing all round, as the border of the frameless window.
  painter.fillRect(rect().adjusted(1, 1, -1, -1), kSupportBackground);
}

bool CSupportDlg::event(QEvent* event) {
  // Closes the note when another window becomes active, which ends the wait in ShowAt.
  if (event->type() == QEvent::WindowDeactivate) reject();
  return TemplateDialog::event(event);
}

CCoverSheetDlg::CCoverSheetDlg(int choice) : TemplateDialog(kCoverSheetTemplate, nullptr) {
  // A choice out of range, such as -1, leaves the buttons as the template set them.
  if (choice < 0 || choice >= kCoverChoices) return;
  Item<QRadioButton>(kFirstCoverButton + choice)->setChecked(true);
  Item(kFirstCoverButton + choice)->setFocus();
}

int CCoverSheetDlg::choice() {
  for (int index = 0; index < kCoverChoices; ++index) {
    if (Item<QRadioButton>(kFirstCoverButton + index)->isChecked()) return index;
  }
  return -1;
}

CCombineDlg::CCombineDlg(int checked) : TemplateDialog(kCombineTemplate, nullptr) {
  // Any value but zero checks the box.
  SetChecked(kCombineBox, checked != 0);
}

int CCombineDlg::choice() { return IsChecked(kCombineBox); }

}  // namespace ravelo
