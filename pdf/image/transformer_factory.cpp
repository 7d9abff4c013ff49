#include "pdf/image/transformer_factory.h"

#include "pdf/image/jpeg2000_transformer.h"
#include "pdf/image/multi_page_transformers.h"
#include "pdf/image/transformers.h"
#include "platform/paths.h"

namespace ravelo {
namespace {

struct Reader {
  ImageType type;
  std::unique_ptr<ImageTransformer> (*create)(std::u16string_view path, ImageType type);
};

template <typename Transformer>
std::unique_ptr<ImageTransformer> Create(std::u16string_view path, ImageType type) {
  return std::make_unique<Transformer>(path, type);
}

constexpr Reader kReaders[] = {
    {ImageType::kBmp, Create<BMPTransformer>},
    {ImageType::kGif, Create<GIFTransformer>},
    {ImageType::kJpeg, Create<JPGTransformer>},
    {ImageType::kPng, Create<PNGTransformer>},
    {ImageType::kPcx, Create<PCXTransformer>},
    {ImageType::kTiff, Create<TIFFTransformer>},
    {ImageType::kWmf, Create<WMFTransformer>},
    {ImageType::kEmf, Create<WMFTransformer>},
    {ImageType::kPsd, Create<PSDTransformer>},
    {ImageType::kWbmp, Create<WBMPTransformer>},
    {ImageType::kTga, Create<TGATransformer>},
    {ImageType::kPhotoCdOverview, Create<PCDITransformer>},
    {ImageType::kPhotoCd, Create<PCDTransformer>},
    {ImageType::kJp2, Create<JPG2KTransformer>},
    {ImageType::kJpeg2000Codestream, Create<JPG2KTransformer>},
};

ImageType FixImageType(std::u16string_view path, ImageType guess) {
  const std::u16string start = GetExtension(path).substr(0, 4);
  if (guess == ImageType::kCompoundFile) return ImageType::kUnknown;
  // These layout documents begin like a wireless bitmap.
  if (guess == ImageType::kWbmp && HasExtension(start, {u".qxp"})) return ImageType::kUnknown;
  if (guess == ImageType::kUnknown &&
      HasExtension(start, {u".jp2", u".jpx", u".jpf", u".j2c", u".j2k"})) {
    return ImageType::kJp2;
  }
  return guess;
}

}  // namespace

ImageType DetectImageType(std::u16string_view path) {
  const std::optional<KitSource> source = KitOpenFileSource(path);
  if (!source) FailWithKitError();
  return FixImageType(path, source ? KitGuessFileType(*source) : ImageType::kUnknown);
}

std::unique_ptr<ImageTransformer> CreateTransformer(std::u16string_view path) {
  const ImageType type = DetectImageType(path);
  for (const Reader& reader : kReaders) {
    if (reader.type == type) return reader.create(path, type);
  }
  return nullptr;
}

}  // namespace ravelo
