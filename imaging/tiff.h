// The pages of a TIFF file, counted from 0. They can be read in any order at the same cost.
#pragma once

#include <memory>
#include <optional>

#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

class TiffFile;
using KitTiff = std::shared_ptr<TiffFile>;

// Walks the directories once. A chain that loops ends there; one that breaks off is a failure,
// because pages are lost. The source must outlive the result.
KitTiff KitOpenTiff(const KitSource& source);

size_t KitTiffPageCount(const TiffFile& file);
std::optional<KitInfo> KitTiffPageInfo(TiffFile& file, size_t page);

// The rows as they are stored; the page's information tells how they are to be turned.
std::optional<KitImage> KitReadTiffPage(TiffFile& file, size_t page, uint32_t bits);

// A tag that holds one whole number; nothing when the page has none such.
std::optional<uint32_t> KitGetTiffTag(const TiffFile& file, size_t page, uint16_t tag);

}  // namespace ravelo
