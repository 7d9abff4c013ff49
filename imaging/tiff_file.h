// The kit's hold on libtiff. Failures are thrown as KitFailure.
#pragma once

#include <tiffio.h>

#include <memory>
#include <string>
#include <vector>

#include "imaging/kit_error.h"
#include "imaging/kit_image.h"
#include "imaging/kit_source.h"

namespace ravelo {

// No strip, tile or table is larger than the largest image at four samples of 16 bits.
constexpr uint64_t kLargestTiffBlock = kKitMaxPixels * 8;

class TiffFile {
 public:
  explicit TiffFile(const KitSource& source);
  TiffFile(const TiffFile&) = delete;
  TiffFile& operator=(const TiffFile&) = delete;

  TIFF* get() const { return tiff_.get(); }
  size_t page_count() const { return directories_.size(); }

  void SelectPage(size_t page);

  // A tag of the selected page, else its default, else the fallback.
  template <typename Value>
  Value Field(uint32_t tag, Value fallback = {}) const {
    TIFFGetFieldDefaulted(get(), tag, &fallback);
    return fallback;
  }

  // Reads the directory itself, because the library drops the tags that it finds outdated.
  std::optional<uint32_t> FindNumber(size_t page, uint16_t tag) const;

  // Carries the library's latest complaint.
  KitFailure Failure(KitError error = KitError::kReadError) const;

 private:
  void Open();
  void ListDirectories();

  const KitSource& source_;
  uint64_t position_ = 0;
  bool met_end_ = false;  // Whether the latest read came up short.
  std::string complaint_;
  std::vector<uint64_t> directories_;
  std::optional<size_t> selected_;
  std::unique_ptr<TIFF, decltype(&TIFFClose)> tiff_{nullptr, TIFFClose};
};

}  // namespace ravelo
