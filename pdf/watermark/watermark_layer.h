// Each watermark lies on an optional-content layer of its own. Every call may throw a HostError.
#pragma once

#include "pdf/host/cos.h"

namespace ravelo {

// Whether the document's metadata names it PDF/A. It never throws: in doubt, the answer is false.
bool IsPdfA(const CosDocument& cos);

CosObject CreateWatermarkOcg(const CosDocument& cos, bool background, bool print_on, bool view_on);

// The /OC entry of a form that lies on the layer.
CosObject CreateWatermarkOcmd(const CosDocument& cos, CosObject ocg);

// Makes the layer known to the document and switches it on; `pdf_a` is IsPdfA of the document.
void UpdateOCProperties(const CosDocument& cos, CosObject ocg, bool pdf_a);

// Takes back the latest UpdateOCProperties, which had the same `pdf_a`.
void RemoveWatermarkOcg(const CosDocument& cos, bool pdf_a);

}  // namespace ravelo
