/*
 * Lets the user pick a cell of a picture grid and a check box beside it. The constructor turns the
 * position code into a cell index, which the dialog works with until choice() turns it back. One
 * event filter on the dialog and its controls takes the input: arrow keys and clicks end in
 * SelectCell, which swaps the picture and caption, while mouse moves only shift the hover mark.
 */
#include "ui/windows/overlay_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "ui/position_cells.h"
#include "ui/windows/controls.h"
#include "ui/windows/placement.h"

namespace ravelo {
namespace {

constexpr int kTemplate = 158;
enum : int { kCaption = 1049, kCheckBox = 1050, kPicture = 1071 };

constexpr int kCellCount = std::size(kPositionCells);
constexpr int kLeastMarkInset = 5;

// A code out of range is clamped to the nearest valid one: -1 becomes 0. The table must hold each
// code from 0 to kCellCount - 1, or the search would end at an index past the last cell.
int CellOf(int position) {
  const int code = std::clamp(position, 0, kCellCount - 1);
  return static_cast<int>(std::ranges::find(kPositionCells, code, &PositionCell::position) -
                          kPositionCells);
}

class HoverMark : public QWidget {
 public:
  explicit HoverMark(QWidget* parent) : QWidget(parent) {
    // Mouse events pass through to the picture below; otherwise the mark would cut off the moves
    // that steer it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // Half a pixel on each side keeps the one-pixel outline within the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
};

}  // namespace

// The point is not copied and is read in OnInitDialog, so it must stay valid until then.
COverlayDlg::COverlayDlg(const ScreenPoint* point, OverlayChoice choice)
    : TemplateDialog(kTemplate, nullptr),
      point_(point),
      selected_cell_(CellOf(choice.position)),
      hover_mark_(new HoverMark(Item<CBitmapStatic>(kPicture))) {
  SetChecked(kCheckBox, choice.checked);
}

OverlayChoice COverlayDlg::choice() {
  return {kPositionCells[selected_cell_].position, IsChecked(kCheckBox)};
}

void COverlayDlg::OnInitDialog() {
  SelectCell(selected_cell_);
  // Without tracking, moves would arrive only while a button is held.
  Item(kPicture)->setMouseTracking(true);
  installEventFilter(this);
  // A key goes to the control that has the focus, so each one is watched for the arrows.
  for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
  if (point_) PlaceOnScreen(*this, {point_->x, point_->y});
}

QRect COverlayDlg::CellRect(int cell) {
  // The division rounds down, so pixels left over at the right and bottom edges belong to no cell.
  const int width = Item(kPicture)->width() / kGridSize;
  const int height = Item(kPicture)->height() / kGridSize;
  return {GridColumn(cell) * width, GridRow(cell) * height, width, height};
}

int COverlayDlg::CellAt(QPoint point) {
  for (int cell = 0; cell < kCellCount; ++cell) {
    if (CellRect(cell).contains(point)) return cell;
  }
  return -1;
}

void COverlayDlg::SelectCell(int cell) {
  // A click outside the cells comes as -1 and leaves the selection alone.
  if (cell < 0) return;
  selected_cell_ = cell;
  Item<CBitmapStatic>(kPicture)->SetSkinPicture(kPositionCells[cell].picture);
  Item<QLabel>(kCaption)->setText(ResString(kPositionCells[cell].caption));
}

void COverlayDlg::HoverOver(int cell) {
  hover_mark_->setVisible(cell >= 0);
  if (cell < 0) return;
  // A cell 50 wide gives an inset of 9; one 25 wide would give 4 and gets 5.
  const int inset = std::max(CellRect(cell).width() / 5 - 1, kLeastMarkInset);
  hover_mark_->setGeometry(CellRect(cell).adjusted(inset, inset, -inset, -inset));
}

bool COverlayDlg::OnKey(int key) {
  const int right = (key == Qt::Key_Right) - (key == Qt::Key_Left);
  const int down = (key == Qt::Key_Down) - (key == Qt::Key_Up);
  if (right == 0 && down == 0) return false;
  // Adding a full row before the remainder keeps a step back from going negative. With three cells
  // to a row, Left from cell 3 gives column 2 of the same row, which is cell 5.
  const auto wrap = [](int place) { return (place + kCellsPerRow) % kCellsPerRow; };
  SelectCell(wrap(selected_cell_ / kCellsPerRow + down) * kCellsPerRow +
             wrap(selected_cell_ % kCellsPerRow + right));
  return true;
}

bool COverlayDlg::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
      // A used arrow key stops here, or it could also move the focus between controls.
      if (OnKey(static_cast<QKeyEvent*>(event)->key())) return true;
      break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
      if (watched == Item(kPicture)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        HoverOver(CellAt(mouse->pos()));
        // A move event reports no button of its own, so dragging moves the mark but does not
        // select.
        if (mouse->button() == Qt::LeftButton) SelectCell(CellAt(mouse->pos()));
      }
      break;
    case QEvent::Leave:
      HoverOver(-1);
      break;
    default:
      break;
  }
  return TemplateDialog::eventFilter(watched, event);
}

}  // namespace ravelo
