// What stands behind the handles of the content tables.
#pragma once

#include <memory>
#include <string>

#include "host/pdf/errors.h"
#include "host/pdf/fonts/document_fonts.h"
#include "ravelo/host/pdf_edit.h"

struct PDEObjectRec : std::enable_shared_from_this<PDEObjectRec> {
  explicit PDEObjectRec(PDEType object_type) : type(object_type) {}
  PDEObjectRec(const PDEObjectRec&) = delete;
  PDEObjectRec& operator=(const PDEObjectRec&) = delete;
  virtual ~PDEObjectRec() = default;

  const PDEType type;
  // Keeps an object alive that was made for the caller, until that releases it.
  std::shared_ptr<PDEObjectRec> callers_share;
};

namespace ravelo::pdfhost {

template <typename T, typename... Arguments>
PDEObject NewForCaller(Arguments&&... arguments) {
  const auto object = std::make_shared<T>(std::forward<Arguments>(arguments)...);
  object->callers_share = object;
  return object.get();
}

template <typename T>
T& As(PDEObject handle) {
  T* object = dynamic_cast<T*>(handle);
  Require(object != nullptr, "a content object of the wrong type");
  return *object;
}

// An object that is nothing but a value.
template <PDEType kType, typename Value>
struct Plain : PDEObjectRec {
  explicit Plain(Value initial = {}) : PDEObjectRec(kType), value(std::move(initial)) {}
  Value value;
};

enum class DeviceSpace { kGray, kRgb };

using Path = Plain<kPDEPath, std::string>;  // The operations that build it.
using Clip = Plain<kPDEClip, std::string>;  // The operations that set it.
using ColorSpace = Plain<kPDEColorSpace, DeviceSpace>;
using ExtGState = Plain<kPDEExtGState, CosObj>;
using Font = Plain<kPDEFont, PDSysFontRec>;
using Encoding = Plain<kPDSysEncoding, ASAtom>;

}  // namespace ravelo::pdfhost
