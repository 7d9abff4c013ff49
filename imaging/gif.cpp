/*
 * Finds the frames of a GIF by walking its records, and decodes any one of them later on its own.
 * KitLoadGifFrames has a Decoder step from frame to frame, keeping where each starts.
 * KitGetGifFrame opens a fresh Decoder on the same bytes and jumps to the kept offset. giflib
 * takes its input through TakeBytes, so position_ is the one read cursor, and setting it moves the
 * library too.
 */
#include "imaging/gif.h"

#include <gif_lib.h>

#include <span>

#include "imaging/kit_error.h"

namespace ravelo {
namespace {

// Rows first, first + step, first + 2 step and so on.
struct Pass {
  size_t first;
  size_t step;
};

constexpr std::string_view kRecordStarts = ",!;";  // A frame, an extension, the trailer.

constexpr Pass kOnePass[] = {{0, 1}};
// In the order the file stores the rows. For a height of 10 the passes give rows 0 and 8, then 4,
// then 2 and 6, then 1, 3, 5, 7 and 9, so each row comes once.
constexpr Pass kInterlacedPasses[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};

class Decoder {
 public:
  explicit Decoder(std::string_view bytes) : bytes_(bytes) {
    // This reads the file's header at once through TakeBytes, so bytes_ and position_ must be set
    // by now.
    gif_ = DGifOpen(this, TakeBytes, nullptr);
    Check(gif_ ? GIF_OK : GIF_ERROR);
  }
  // The library holds a pointer to this object, and the destructor closes gif_, so there must be
  // no copy.
  Decoder(const Decoder&) = delete;
  Decoder& operator=(const Decoder&) = delete;
  ~Decoder() { DGifCloseFile(gif_, nullptr); }

  // Steps over the next frame without decoding it; nothing at the end of the file.
  std::optional<KitGifFrames::Frame> SkipFrame() {
    // Starts afresh for each frame, so that one frame's transparent index does not carry over to
    // the next.
    int transparent_index = KitImage::kNoTransparentIndex;
    // Many writers leave out the trailer, or put stray bytes between the records.
    while ((position_ = bytes_.find_first_of(kRecordStarts, position_)) < bytes_.size()) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      Check(DGifGetRecordType(gif_, &type));
      if (type == TERMINATE_RECORD_TYPE) break;
      if (type == EXTENSION_RECORD_TYPE) {
        ReadExtension(transparent_index);
        continue;
      }
      // The comma is already taken here, so the offset is that of the frame's header, where Decode
      // can start reading directly.
      const size_t offset = position_;
      const GifImageDesc& header = ReadFrameHeader();
      const KitGifFrames::Frame frame{offset, transparent_index,
                                      static_cast<uint32_t>(header.Width),
                                      static_cast<uint32_t>(header.Height)};
      // Passing over the compressed blocks up to the closing null leaves position_ at the next
      // record.
      GifByteType* block = nullptr;
      do Check(DGifGetCodeNext(gif_, &block));
      while (block);
      return frame;
    }
    return std::nullopt;
  }

  KitImage Decode(const KitGifFrames::Frame& frame) {
    position_ = frame.offset;
    const GifImageDesc& header = ReadFrameHeader();
    KitImage image = KitImage::Allocate(header.Width, header.Height, 8);
    // A frame's own colour map goes before the file's; with neither, PaletteOf falls back to gray.
    image.palette = PaletteOf(header.ColorMap ? header.ColorMap : gif_->SColorMap);
    image.transparent_index = frame.transparent_index;
    using Passes = std::span<const Pass>;
    for (const Pass& pass : header.Interlace ? Passes(kInterlacedPasses) : Passes(kOnePass)) {
      for (size_t y = pass.first; y < image.height; y += pass.step) {
        Check(DGifGetLine(gif_, image.row(y), header.Width));
      }
    }
    return image;
  }

 private:
  // A short count at the end of the bytes makes the library report a read error, which Check then
  // sees.
  static int TakeBytes(GifFileType* gif, GifByteType* buffer, int count) {
    auto& decoder = *static_cast<Decoder*>(gif->UserData);
    const size_t taken =
        decoder.bytes_.copy(reinterpret_cast<char*>(buffer), count, decoder.position_);
    decoder.position_ += taken;
    return static_cast<int>(taken);
  }

  static Palette PaletteOf(const ColorMapObject* map) {
    if (!map) return GrayRamp();
    Palette palette{};
    for (int i = 0; i < map->ColorCount; ++i) {
      palette.at(i) = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};
    }
    return palette;
  }

  // The library's failure is told by the cursor: with all bytes taken the file counts as cut off,
  // otherwise as damaged.
  void Check(int result) const {
    if (result == GIF_OK) return;
    if (position_ == bytes_.size()) throw CutOffFailure();
    throw KitFailure{KitError::kGifBadBlock, "the GIF image is damaged"};
  }

  const GifImageDesc& ReadFrameHeader() {
    Check(DGifGetImageHeader(gif_));
    // Comes before Decode allocates the pixels.
    CheckImageSize(gif_->Image.Width, gif_->Image.Height);
    return gif_->Image;
  }

  void ReadExtension(int& transparent_index) {
    int code = 0;
    GifByteType* block = nullptr;
    Check(DGifGetExtension(gif_, &code, &block));
    // The first byte of a block is its length and the data follows. Blocks left over are read to
    // the end, so that the cursor stands after the extension.
    GraphicsControlBlock control;
    if (block && code == GRAPHICS_EXT_FUNC_CODE &&
        DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) {
      transparent_index = control.TransparentColor;
    }
    while (block) Check(DGifGetExtensionNext(gif_, &block));
  }

  std::string_view bytes_;
  size_t position_ = 0;
  GifFileType* gif_;
};

}  // namespace

// A failure in any record fails the whole load, even if frames were found before it.
std::optional<KitGifFrames> KitLoadGifFrames(const KitSource& source) {
  return CatchKitFailure([&] {
    KitGifFrames gif{source.Bytes()};
    Decoder decoder(gif.bytes);
    while (const auto frame = decoder.SkipFrame()) gif.frames.push_back(*frame);
    if (gif.frames.empty()) throw KitFailure{KitError::kGifBadBlock, "the GIF file has no frame"};
    return gif;
  });
}

std::optional<KitImage> KitGetGifFrame(const KitGifFrames& gif, size_t index) {
  return CatchKitFailure([&] {
    if (index >= gif.frames.size()) throw KitFailure{KitError::kBadArgument, "no such frame"};
    return Decoder(gif.bytes).Decode(gif.frames[index]);
  });
}

}  // namespace ravelo
