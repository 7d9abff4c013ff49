// The controls that dialog templates may name besides Qt's own.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QPixmap>

namespace ravelo {

// Paints a picture with its transparency, at its own size or stretched over the control.
class CBitmapStatic : public QWidget {
 public:
  using QWidget::QWidget;

  void SetBitmap(QPixmap bitmap, bool stretch);
  // See LoadSkinPicture. It is stretched on every screen but a plain one.
  void SetSkinPicture(int id);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap bitmap_;
  bool stretch_ = false;
};

// A drop list that drops wide enough for its longest entry, however narrow it is itself.
class CDropListEx : public QComboBox {
 public:
  explicit CDropListEx(QWidget* parent = nullptr);

  void showPopup() override;
};

// A list that scrolls sideways as far as its longest line, and shows a line that does not fit as a
// tool tip.
class CTipListBox : public QListWidget {
 public:
  explicit CTipListBox(QWidget* parent = nullptr);

 protected:
  bool viewportEvent(QEvent* event) override;
};

}  // namespace ravelo
