#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace ravelo {

// Moves a window's top left corner to the point, or as near as keeps it within the work area.
inline void PlaceOnScreen(QWidget& window, QPoint point) {
  window.adjustSize();
  const QScreen* screen = QGuiApplication::screenAt(point);
  const QRect area = (screen ? screen : window.screen())->availableGeometry();
  const QPoint last =
      area.topLeft() + QPoint(area.width() - window.width(), area.height() - window.height());
  window.move(std::max(std::min(point.x(), last.x()), area.left()),
              std::max(std::min(point.y(), last.y()), area.top()));
}

}  // namespace ravelo
