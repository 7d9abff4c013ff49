#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "imaging/file_type.h"
#include "imaging/kit_source.h"
#include "pdf/image/image_page.h"

namespace ravelo {

// Hands the imaging kit's error on as the last error, and returns false.
bool FailWithKitError();

// Reads one image file, page by page; a subclass for each format.
//
// Call SetCompression and Open. If the reader IsMultiPage, go on with GetPageCount, and
// ReadPageInfo and LoadPage for each wanted index; else with ReadInfo and Load. A call that fails
// sets the last error. Destroying the reader closes it.
class ImageTransformer {
 public:
  ImageTransformer(std::u16string_view path, ImageType type) : path_(path), type_(type) {}
  ImageTransformer(const ImageTransformer&) = delete;
  ImageTransformer& operator=(const ImageTransformer&) = delete;
  virtual ~ImageTransformer() = default;

  bool Open();

  virtual bool ReadInfo() { return true; }
  virtual bool Load() { return false; }

  virtual size_t GetPageCount() { return 0; }  // 0 is a failure.
  virtual bool IsPageWanted(size_t /*index*/) { return true; }
  virtual bool ReadPageInfo(size_t /*index*/) { return true; }
  virtual bool LoadPage(size_t /*index*/) { return false; }

  ImageType GetFileType() const { return type_; }
  bool IsMultiPage() const { return type_ == ImageType::kGif || type_ == ImageType::kTiff; }
  void SetCompression(ImageCompression compression) { compression_ = compression; }

  // The caller's choice, or Flate where the loaded page must not lose anything.
  ImageCompression compression() const { return compression_; }
  const ImagePage& page() const { return page_; }
  // Empty for the formats that are embedded as they are, whose bytes are those that were checked.
  const KitImage& image() const { return image_; }
  std::string_view file_bytes() const { return source_->Bytes(); }

 protected:
  // These take what a kit call gave, and fail when that is nothing.
  bool TakeInfo(const std::optional<KitInfo>& info);
  bool TakeImage(std::optional<KitImage> image);

  void SetResolution(Resolution resolution);
  void SetDepths(uint32_t loaded_bits);

  const std::u16string& path() const { return path_; }
  const KitSource& source() const { return *source_; }

  ImagePage page_;
  KitImage image_;

 private:
  std::u16string path_;
  ImageType type_;
  std::optional<KitSource> source_;
  ImageCompression compression_ = kImageCompressionAuto;
};

}  // namespace ravelo
