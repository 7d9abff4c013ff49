/*
 * Chooses a skin picture by the scale of the primary screen and decodes it, whichever screen the
 * window is on.
 */
#include "ui/windows/pictures.h"

#include <QGuiApplication>
#include <QScreen>

#include "environment/resource_modules.h"

namespace ravelo {

int GetDpiScalePercent() {
  constexpr int kPlainDotsPerInch = 96;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return 100;
  // Both factors count: 96 logical dots at a pixel ratio of 1.5 make 144, which gives 150.
  return qRound(screen->logicalDotsPerInchX() * screen->devicePixelRatio()) * 100 /
         kPlainDotsPerInch;
}

QPixmap LoadPngResourceBitmap(const ResourceModule& module, int id) {
  return QPixmap::fromImage(QImage::fromData(module.Find("PNG", id), "PNG"));
}

QPixmap LoadSkinPicture(int id) {
  const int scale = GetDpiScalePercent();
  return LoadPngResourceBitmap(GetSkinModule(), id + (scale < 150 ? 0 : scale < 200 ? 1 : 2));
}

}  // namespace ravelo
