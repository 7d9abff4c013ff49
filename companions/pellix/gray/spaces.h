#pragma once

#include <map>
#include <qpdf/QPDF.hh>

#include "companions/pellix/gray/color_model.h"

namespace ravelo::pellix {

// Makes the gray counterparts of one document's colour spaces. The originals stay as they are.
class GraySpaces {
 public:
  explicit GraySpaces(QPDF& pdf) : pdf_(pdf) {}

  // DeviceGray for a space that has a ColorModel, whose colours the caller must then convert.
  // Palettes and inks keep their colours' values, which now stand for grays. A space that is gray
  // or damaged is its own counterpart.
  Object Counterpart(const Object& space) { return Counterpart(space, 0); }

  // A space that takes the model's components as they are and shows them as grays, for data that
  // cannot be rewritten.
  Object ViewOf(const ColorModel& model);

 private:
  Object Counterpart(const Object& space, int depth);
  Object Convert(Object space, int depth);

  QPDF& pdf_;
  std::map<QPDFObjGen, Object> counterparts_;
  std::map<const ColorModel*, Object> views_;
};

}  // namespace ravelo::pellix
