// The skin module's pictures, which come in three scales.
#pragma once

#include <QPixmap>

#include "platform/resources.h"

namespace ravelo {

// 100 on a screen of 96 dots to the inch.
int GetDpiScalePercent();

// A null picture when the module or the resource is missing or damaged.
QPixmap LoadPngResourceBitmap(const ResourceModule& module, int id);

// The picture `id` for the screen's scale: id itself below 150 %, id + 1 below 200 %, else id + 2.
QPixmap LoadSkinPicture(int id);

}  // namespace ravelo
