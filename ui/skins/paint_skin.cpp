// Paints the pictures of a skin module while the project is built.
//
// Usage: paint_skin FOLDER COLOR

#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <functional>

#include "ui/position_cells.h"

namespace ravelo {
namespace {

constexpr double kScales[] = {1, 1.5, 2};
constexpr int kTipPicture = 108;
constexpr int kTipSize = 20;
constexpr int kCellSize = 32;
constexpr int kPageSize = kGridSize * kCellSize;

// An "i" in a disc.
void PaintTip(QPainter& painter, QColor color) {
  painter.setBrush(color);
  painter.drawEllipse(QRectF(1, 1, 18, 18));
  painter.setBrush(Qt::white);
  painter.drawEllipse(QPointF(10, 6), 1.4, 1.4);
  painter.drawRoundedRect(QRectF(8.9, 8.6, 2.2, 6.6), 1, 1);
}

// A large page, and a smaller one that meets it at the cell's point.
void PaintPosition(QPainter& painter, QColor color, int selected) {
  const auto center_of = [](int cell) {
    return QPointF(GridColumn(cell) + 0.5, GridRow(cell) + 0.5) * kCellSize;
  };
  const QRectF page(center_of(0), center_of(std::size(kPositionCells) - 1));
  const QColor gray(0x9a, 0x9f, 0xa6);
  painter.setPen(gray);
  painter.setBrush(Qt::white);
  painter.drawRect(page);

  const QSizeF layer = page.size() * 0.6;
  const QPointF offset = (center_of(selected) - page.topLeft()) * 0.4;
  painter.setPen(color);
  painter.setBrush(QColor(color.red(), color.green(), color.blue(), 56));
  painter.drawRect(QRectF(page.topLeft() + offset, layer));

  for (int cell = 0; cell < std::ssize(kPositionCells); ++cell) {
    const double radius = cell == selected ? 9 : 6;
    painter.setPen(QPen(cell == selected ? color : gray, 1.5));
    painter.setBrush(cell == selected ? color : Qt::white);
    painter.drawEllipse(center_of(cell), radius, radius);
  }
}

// Saves a square picture in each scale, as `id`.png and the two numbers after it.
bool Save(const QString& folder, int id, int size, const std::function<void(QPainter&)>& paint) {
  for (const double scale : kScales) {
    QImage image(QSize(size, size) * scale, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.scale(scale, scale);
    paint(painter);
    painter.end();
    if (!image.save(folder + '/' + QString::number(id++) + ".png")) return false;
  }
  return true;
}

bool PaintSkin(const QString& folder, QColor color) {
  for (int cell = 0; cell < std::ssize(kPositionCells); ++cell) {
    const auto paint = [&](QPainter& painter) { PaintPosition(painter, color, cell); };
    if (!Save(folder, kPositionCells[cell].picture, kPageSize, paint)) return false;
  }
  return Save(folder, kTipPicture, kTipSize, [&](QPainter& painter) { PaintTip(painter, color); });
}

}  // namespace
}  // namespace ravelo

int main(int count, char** arguments) {
  const bool painted = count == 3 && ravelo::PaintSkin(arguments[1], QColor(arguments[2]));
  return painted ? EXIT_SUCCESS : EXIT_FAILURE;
}
