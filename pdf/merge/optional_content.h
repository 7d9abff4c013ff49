// The layers of a layered document. Every call may throw a HostError.
#pragma once

#include <vector>

#include "pdf/host/cos.h"

namespace ravelo {

// A layer that the document does not list yet. Layers are called "Layer1", "Layer2" and so on,
// through all merges of the process.
CosObject NewLayerOcg(CosDocument document);

void MarkFormWithOcg(CosObject form, CosObject layer);

// Adds the source's own layers with their settings, except for their order, which is the answer.
CosObject CopyOCProperties(CosDocument target, CosDocument source);

struct SourceLayer {
  CosObject layer;
  CosObject own_order;  // Viewers show it as the layer's children. Null when there is none.
};

// Lists the layers before all others, the last of them first, and switches them on.
void AddLayerOcgs(CosDocument document, std::vector<SourceLayer> layers);

}  // namespace ravelo
