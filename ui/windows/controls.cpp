/*
 * Implements the picture control, the drop list and the list box that dialog templates may name.
 * Each changes how Qt's own widget measures or paints itself, so that pictures fit the screen's
 * scale and long lines stay readable.
 */
#include "ui/windows/controls.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include "ui/windows/pictures.h"

namespace ravelo {

void CBitmapStatic::SetBitmap(QPixmap bitmap, bool stretch) {
  bitmap_ = std::move(bitmap);
  stretch_ = stretch;
  update();
}

void CBitmapStatic::SetSkinPicture(int id) {
  // At 125 percent LoadSkinPicture still gives the first of the three pictures, so it is fitted to
  // the control.
  SetBitmap(LoadSkinPicture(id), GetDpiScalePercent() != 100);
}

void CBitmapStatic::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(stretch_ ? rect() : bitmap_.rect(), bitmap_);
}

CDropListEx::CDropListEx(QWidget* parent) : QComboBox(parent) {
  // Keeps long entries from widening the closed control; showPopup makes room for them instead.
  setSizeAdjustPolicy(AdjustToMinimumContentsLengthWithIcon);
}

void CDropListEx::showPopup() {
  // The column's hint leaves out the frame, which takes its width on both sides.
  view()->setMinimumWidth(view()->sizeHintForColumn(0) + 2 * view()->frameWidth());
  QComboBox::showPopup();
}

CTipListBox::CTipListBox(QWidget* parent) : QListWidget(parent) {
  setTextElideMode(Qt::ElideNone);
  setHorizontalScrollMode(ScrollPerPixel);
}

bool CTipListBox::viewportEvent(QEvent* event) {
  if (event->type() != QEvent::ToolTip) return QListWidget::viewportEvent(event);
  const auto* help = static_cast<QHelpEvent*>(event);
  const QListWidgetItem* line = itemAt(help->pos());
  if (line && sizeHintForIndex(indexFromItem(line)).width() >= viewport()->width()) {
    // A title must not be taken for markup.
    const QString tip = "<p style='white-space:pre'>" + line->text().toHtmlEscaped() + "</p>";
    QToolTip::showText(help->globalPos(), tip, viewport(), visualItemRect(line));
  } else {
    QToolTip::hideText();
  }
  // The event counts as handled even without a tip, so the base class does not add one of its own.
  return true;
}

}  // namespace ravelo
