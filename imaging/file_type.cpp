#include "imaging/file_type.h"

#include "imaging/pcx.h"
#include "imaging/tga.h"
#include "imaging/wbmp.h"

namespace ravelo {
namespace {

using namespace std::string_view_literals;

struct Signature {
  ImageType type;
  std::string_view bytes;
  size_t offset = 0;
};

constexpr Signature kSignatures[] = {
    {ImageType::kJpeg, "\xFF\xD8\xFF"sv},
    {ImageType::kPng, "\x89PNG\r\n\x1A\n"sv},
    {ImageType::kGif, "GIF"sv},
    {ImageType::kBmp, "BM"sv},
    {ImageType::kTiff, "II*\0"sv},
    {ImageType::kTiff, "MM\0*"sv},
    {ImageType::kTiff, "II+\0"sv},
    {ImageType::kTiff, "MM\0+"sv},
    {ImageType::kPsd, "8BPS"sv},
    {ImageType::kJp2, "\0\0\0\x0CjP  "sv},
    {ImageType::kJpeg2000Codestream, "\xFF\x4F\xFF\x51"sv},
    {ImageType::kCompoundFile, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv},
    {ImageType::kWmf, "\xD7\xCD\xC6\x9A"sv},
    {ImageType::kWmf, "\1\0\x09\0\0"sv},
    {ImageType::kWmf, "\2\0\x09\0\0"sv},
    {ImageType::kEmf, " EMF\0\0\1\0"sv, 40},
    {ImageType::kPhotoCdOverview, "PCD_OPA"sv},
    {ImageType::kPhotoCd, "PCD_IPI"sv, 2048},
};

constexpr size_t kHeadSize = 4096;

}  // namespace

ImageType KitGuessFileType(const KitSource& source) {
  const std::string head = source.ReadAt(0, kHeadSize);
  for (const auto& [type, bytes, offset] : kSignatures) {
    if (offset < head.size() && head.compare(offset, bytes.size(), bytes) == 0) return type;
  }

  // These have no signature, only a header that makes sense. A narrow WBMP's can pass for TGA.
  if (LooksLikePcx(head)) return ImageType::kPcx;
  if (LooksLikeWbmp(head, source.size())) return ImageType::kWbmp;
  if (LooksLikeTga(head)) return ImageType::kTga;
  return ImageType::kUnknown;
}

}  // namespace ravelo
