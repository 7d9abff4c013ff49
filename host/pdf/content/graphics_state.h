#pragma once

#include <optional>
#include <string>

#include "host/pdf/content/content_writer.h"
#include "ravelo/host/pdf_edit.h"

namespace ravelo::pdfhost {

// What every page begins with.
constexpr PDEGraphicState kDefaultGState = {
    .lineWidth = kFixedOne, .miterLimit = 10 * kFixedOne, .flatness = kFixedOne};

// A caller's graphic state, as the operations that lead to it from the default one.
class GraphicsState {
 public:
  GraphicsState() = default;
  explicit GraphicsState(const PDEGraphicState& state);

  std::string Write(ContentWriter& writer) const;

 private:
  std::string operations_;
  std::optional<CosObj> parameters_;
};

}  // namespace ravelo::pdfhost
