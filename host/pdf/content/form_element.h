/*
 * Declares the element for a form that the caller places, whose state and clip are kept as text
 * until it is written.
 */
#pragma once

#include "host/pdf/content/content.h"
#include "host/pdf/content/graphics_state.h"

namespace ravelo::pdfhost {

class FormElement : public NewElement {
 public:
  FormElement(CosObj form, const QPDFMatrix& matrix);

  // Each call replaces the whole earlier state.
  void SetState(const PDEGraphicState& state) { state_ = GraphicsState(state); }
  void SetClip(const Clip& clip) { clip_ = clip.value; }

  Object Layer() const override;
  PDEContent Inside() override;
  CosObj XObject() const override { return form_; }
  Rectangle Box() const override;
  std::string Write(ContentWriter& writer) const override;

 private:
  CosObj form_;
  QPDFMatrix matrix_;
  GraphicsState state_;
  std::string clip_;
  // Null until Inside is first called.
  std::unique_ptr<Content> inside_;
};

}  // namespace ravelo::pdfhost
