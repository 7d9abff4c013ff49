// The layers of a layered document. Every call may throw a HostError.
#pragma once

#include "pdf/host/cos.h"

namespace ravelo {

// A layer that the document does not list yet. Layers are called "Layer1", "Layer2" and so on,
// through all merges of the process.
CosObject NewLayerOcg(CosDocument document);

// Lists the layer before all others, switched on.
void AddLayerOcg(CosDocument document, CosObject layer);

void MarkFormWithOcg(CosObject form, CosObject layer);

// Adds the source's own layers with their settings. Viewers show them as the children of the layer
// that is added next.
void CopyOCProperties(CosDocument target, CosDocument source);

}  // namespace ravelo
