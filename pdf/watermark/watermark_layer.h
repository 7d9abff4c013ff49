// Each watermark lies on an optional-content layer of its own. Every call may throw a HostError.
#pragma once

#include "pdf/host/cos.h"

namespace ravelo {

CosObject CreateWatermarkOcg(const CosDocument& cos, bool background, bool print_on, bool view_on);

// The /OC entry of a form that lies on the layer.
CosObject CreateWatermarkOcmd(const CosDocument& cos, CosObject ocg);

// Makes the layer known to the document and switches it on.
void UpdateOCProperties(const CosDocument& cos, CosObject ocg);

// Takes back the latest UpdateOCProperties.
void RemoveWatermarkOcg(const CosDocument& cos);

}  // namespace ravelo
