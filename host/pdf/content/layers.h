#pragma once

#include <qpdf/QPDF.hh>
#include <set>

#include "host/pdf/objects.h"

struct PDOCContextRec {};

namespace ravelo::pdfhost {

// Which optional content shows on the screen when a document is opened.
class Layers : public PDOCContextRec {
 public:
  explicit Layers(QPDF& pdf);

  // Of a group or a membership dictionary; true for anything else.
  bool Shows(const Object& layer) const;

 private:
  bool IsOn(const Object& group) const { return !hidden_.contains(group.getObjGen()); }
  bool Evaluate(Object expression, int& budget) const;

  std::set<QPDFObjGen> hidden_;
};

}  // namespace ravelo::pdfhost
