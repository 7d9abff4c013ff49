// The machine's fonts, through fontconfig, which is started by the first call. Any thread may call;
// answers are remembered, and a face lives as long as the process.
#pragma once

#include <string>

#include "host/pdf/fonts/face.h"

namespace ravelo::pdfhost {

// By PostScript name, full name, family, or a family with the same metrics; null for none.
const Face* FindFace(const std::string& name);

// The same, or else the nearest font; null only on a machine without a usable one.
const Face* FindFaceOrSubstitute(const std::string& name);

// The preferred face, unless it lacks the character and another one has it.
const Face& FaceWithCharacter(const Face& preferred, char32_t character);

}  // namespace ravelo::pdfhost
