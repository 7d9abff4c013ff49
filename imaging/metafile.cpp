/*
 * Walks the records of a WMF or EMF file up to the last one, has the office helper draw the file
 * as a PNG in a scratch folder, and reads that PNG back at 24 bits. The walk comes first, so a
 * broken file is refused before the helper starts. The error code tells which of the three stages
 * failed.
 */
#include "imaging/metafile.h"

#include "imaging/fields.h"
#include "imaging/file_type.h"
#include "imaging/png.h"
#include "platform/last_error.h"
#include "platform/office.h"
#include "platform/scoped_path.h"

namespace ravelo {
namespace {

constexpr std::chrono::seconds kDrawingTime(60);

KitFailure DamagedWmf() { return {KitError::kBadHeader, "the WMF image is damaged"}; }

void CheckWmfRecords(const Fields& file) {
  constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
  constexpr size_t kPlaceableSize = 22;
  constexpr size_t kHeaderWords = 9;
  constexpr size_t kLeastRecordWords = 3;
  constexpr uint16_t kLastRecord = 0;

  uint64_t at = file.U32(0) == kPlaceableKey ? kPlaceableSize : 0;
  if (file.U16(at + 2) != kHeaderWords) throw DamagedWmf();
  // A WMF record states its size in 16-bit words, hence the doubling: 5 words move on by 10 bytes.
  // The records begin at byte 18, or at 40 behind a placeable header.
  for (at += 2 * kHeaderWords; file.U16(at + 4) != kLastRecord; at += 2 * uint64_t{file.U32(at)}) {
    // Size and function number alone take three words, and a size of 0 would keep the loop in one
    // place.
    if (file.U32(at) < kLeastRecordWords) throw DamagedWmf();
  }
}

void CheckEmfRecords(const Fields& file) {
  constexpr uint32_t kFirstRecord = 1;
  constexpr uint32_t kLastRecord = 14;
  constexpr size_t kLeastRecordSize = 8;
  // EMF sizes are in bytes and include the 8 bytes of type and size, so a smaller one is refused.
  for (uint64_t at = 0; file.U32(at) != kLastRecord; at += file.U32(at + 4)) {
    if (file.U32(0) != kFirstRecord || file.U32(at + 4) < kLeastRecordSize) {
      throw KitFailure{KitError::kMetafileHeader, "the EMF image is damaged"};
    }
  }
}

// The office helper would draw what it can of a broken file, and call that a success.
void CheckIsWhole(const KitSource& source) {
  const Fields file(source.Bytes(), ByteOrder::kLittle);
  if (KitGuessFileType(source) == ImageType::kEmf) {
    CheckEmfRecords(file);
  } else {
    CheckWmfRecords(file);
  }
}

}  // namespace

std::optional<KitImage> KitRenderMetafile(std::u16string_view path, int width, int height) {
  const std::optional<KitSource> metafile = KitOpenFileSource(path);
  if (!metafile) return std::nullopt;
  return CatchKitFailure([&] {
    CheckIsWhole(*metafile);
    const ScopedPath folder = MakeScratchFolder();
    const std::u16string png = folder.path() + u"drawing.png";
    // Without a folder the helper is not started, and the detail then comes from the failed
    // folder.
    if (!folder || !DrawMetafileToPng(path, png, width, height, kDrawingTime)) {
      throw KitFailure{KitError::kMetafileRender, LastError().detail};
    }
    const std::optional<KitSource> drawing = KitOpenFileSource(png);
    std::optional<KitImage> image = drawing ? KitReadPng(*drawing, 24) : std::nullopt;
    if (!image) throw KitFailure{KitError::kMetafileBitmap, KitGetLastError().detail};
    // The pixels have a single owner, so the image can be moved out but not copied.
    return std::move(*image);
  });
}

}  // namespace ravelo
