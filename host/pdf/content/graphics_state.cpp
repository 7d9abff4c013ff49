/*
 * Turns a caller's graphic state into operations that lead there from the default state. Colours
 * and numbers are spelled when the object is made, but the parameter dictionary waits for Write,
 * since its name depends on the page or form it is written to.
 */
#include "host/pdf/content/graphics_state.h"

#include "host/pdf/content/pde_objects.h"

namespace ravelo::pdfhost {
namespace {

std::string SetColor(const PDEColorSpec& color, const char* set_gray, const char* set_rgb) {
  const auto& [first, second, third] = color.value;
  // A colour without a space counts as grey.
  if (color.space && As<ColorSpace>(color.space).value == DeviceSpace::kRgb) {
    return Operands({FromFixed(first), FromFixed(second), FromFixed(third)}) + set_rgb;
  }
  // Grey 0 is the black that a page begins with, so it needs no operation.
  return first == 0 ? "" : Operands({FromFixed(first)}) + set_gray;
}

}  // namespace

GraphicsState::GraphicsState(const PDEGraphicState& state)
    : operations_(SetColor(state.fillColorSpec, "g ", "rg ") +
                  SetColor(state.strokeColorSpec, "G ", "RG ")) {
  constexpr std::pair<ASFixed PDEGraphicState::*, const char*> kNumbers[] = {
      {&PDEGraphicState::lineWidth, "w "},
      {&PDEGraphicState::miterLimit, "M "},
      {&PDEGraphicState::flatness, "i "},
  };
  for (const auto& [number, set] : kNumbers) {
    // A line width of 2 adds "2 w ", and one of 1 adds nothing.
    if (state.*number != kDefaultGState.*number) {
      operations_ += Operands({FromFixed(state.*number)}) + set;
    }
  }
  if (state.extGState) parameters_ = As<ExtGState>(state.extGState).value;
}

std::string GraphicsState::Write(ContentWriter& writer) const {
  if (!parameters_) return operations_;
  return operations_ + writer.NameOf("/ExtGState", writer.Import(*parameters_)) + "gs ";
}

}  // namespace ravelo::pdfhost
