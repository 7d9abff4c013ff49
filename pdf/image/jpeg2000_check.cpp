#include "pdf/image/jpeg2000_check.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "imaging/fields.h"
#include "imaging/kit_image.h"

namespace ravelo {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kSignature = "\0\0\0\x0CjP  \x0D\x0A\x87\x0A"sv;
constexpr size_t kMarkerSize = 2;
constexpr size_t kComponentSize = 3;

enum Marker : uint16_t {
  kSoc = 0xFF4F,  // Start of the codestream.
  kSiz = 0xFF51,  // Image and tile size.
  kCod = 0xFF52,  // Coding style.
  kCoc = 0xFF53,  // Coding style of a component.
  kQcd = 0xFF5C,  // Quantization.
  kQcc = 0xFF5D,  // Quantization of a component.
  kSot = 0xFF90,  // Start of a tile-part.
  kEph = 0xFF92,  // End of a packet header.
  kSod = 0xFF93,  // Start of a tile-part's data.
  kEoc = 0xFFD9,  // End of the codestream.
};

template <typename... Args>
KitFailure Damaged(fmt::format_string<Args...> reason, Args&&... args) {
  return {KitError::kBadHeader, fmt::format(reason, std::forward<Args>(args)...)};
}

KitFailure OutOfOrder() { return Damaged("the JPEG 2000 image's markers are out of order"); }

uint64_t DivideRoundingUp(uint64_t number, uint64_t divisor) {
  return (number + divisor - 1) / divisor;
}

// What the size segment says. The image lies on a grid, from an offset to its right and bottom
// edges; the tiles lie on the same grid from an offset of their own.
struct ImageGrid {
  uint64_t width = 0;
  uint64_t height = 0;
  uint64_t tiles = 0;
  std::string_view components;  // Each the depth and sign, then the sub-sampling across and down.
};

ImageGrid ReadImageGrid(const Fields& stream) {
  constexpr uint16_t kMaxComponents = 16384;
  constexpr uint64_t kMaxTiles = 65535;  // Tile-parts number their tile in 16 bits.
  constexpr int kMaxDepth = 38;
  constexpr size_t kFixedLength = 38;
  if (stream.U16(kMarkerSize) != kSiz) throw Damaged("the JPEG 2000 image has no size (SIZ)");
  const uint16_t count = stream.U16(40);
  if (count == 0 || count > kMaxComponents) {
    throw Damaged("the JPEG 2000 image has {} components; 1 to {} are possible", count,
                  kMaxComponents);
  }
  if (stream.U16(4) != kFixedLength + kComponentSize * count) {
    throw Damaged("the JPEG 2000 image's size (SIZ) has the wrong length");
  }

  const uint64_t right = stream.U32(8), bottom = stream.U32(12);
  const uint64_t left = stream.U32(16), top = stream.U32(20);
  const uint64_t tile_width = stream.U32(24), tile_height = stream.U32(28);
  const uint64_t tile_left = stream.U32(32), tile_top = stream.U32(36);
  if (right <= left || bottom <= top) {
    throw Damaged("the JPEG 2000 image's offsets lie outside the image");
  }
  CheckImageSize(right - left, bottom - top);
  if (tile_width == 0 || tile_height == 0) throw Damaged("the JPEG 2000 image's tiles are empty");
  // The first tile must hold the image's first pixel.
  if (tile_left > left || tile_top > top || tile_left + tile_width <= left ||
      tile_top + tile_height <= top) {
    throw Damaged("the JPEG 2000 image's tile offsets lie outside the image");
  }
  const uint64_t tiles = DivideRoundingUp(right - tile_left, tile_width) *
                         DivideRoundingUp(bottom - tile_top, tile_height);
  if (tiles > kMaxTiles) {
    throw Damaged("the JPEG 2000 image has {} tiles; at most {} are possible", tiles, kMaxTiles);
  }

  const std::string_view components = stream.Bytes(42, kComponentSize * count);
  for (size_t at = 0; at < components.size(); at += kComponentSize) {
    const int depth = (static_cast<uint8_t>(components[at]) & 0x7F) + 1;
    if (depth > kMaxDepth) {
      throw Damaged("the JPEG 2000 image has samples of {} bits; at most {} are possible", depth,
                    kMaxDepth);
    }
    if (components[at + 1] == 0 || components[at + 2] == 0) {
      throw Damaged("the JPEG 2000 image has a sub-sampling of 0; 1 to 255 are possible");
    }
  }
  return {right - left, bottom - top, tiles, components};
}

// How the components of a tile are coded and quantized. A decoder takes each from the coding style
// (COD) and quantization (QCD) of the tile, or of the main header, unless a component has its own
// (COC, QCC); a component's own in a tile's header goes first, then the tile's for all, then the
// main header's own, then the main header's for all.
class Coding {
 public:
  Coding(const Fields& stream, uint16_t components)
      : stream_(stream),
        component_width_(components <= kOneByteComponents ? 1 : 2),
        components_(components) {}

  // Checks the segment and keeps what it says. Others are passed over.
  void Read(uint16_t marker, uint64_t at);

  int coding_styles() const { return coding_styles_; }
  int quantizations() const { return quantizations_; }

  // Whether each component has a step size for each sub-band of its decomposition levels. A
  // tile's coding is checked with the main header's, after that has been checked.
  void CheckMainStepSizes();
  void CheckTileStepSizes(const Coding& main) const;

 private:
  static constexpr uint16_t kOneByteComponents = 256;
  // Step sizes that are derived from one serve any number of levels.
  static constexpr uint32_t kAnySteps = UINT32_MAX;

  // What the segments in force say of a component.
  struct Terms {
    std::optional<uint8_t> levels;
    std::optional<uint32_t> steps;
  };

  uint8_t ReadCodeBlocks(uint64_t at, uint64_t end, bool precincts, std::string_view name) const;
  uint32_t ReadSteps(uint64_t at, uint64_t end, std::string_view name) const;
  uint16_t ReadComponent(uint64_t at, std::string_view name) const;
  Terms Of(uint16_t component) const;
  static void CheckComponent(const Terms& first, const Terms& second, std::string_view which);

  const Fields& stream_;
  size_t component_width_;
  uint16_t components_;
  int coding_styles_ = 0;
  int quantizations_ = 0;
  Terms all_;
  std::map<uint16_t, Terms> own_;
  // The most levels and the fewest step sizes of any component, in the main header.
  Terms demands_;
};

// A segment whose fields say what no decoder does.
template <typename... Args>
KitFailure Undecodable(std::string_view name, fmt::format_string<Args...> what, Args&&... args) {
  return Damaged("the JPEG 2000 image's {} is damaged ({})", name,
                 fmt::format(what, std::forward<Args>(args)...));
}

// The fields that a coding style for all and a component's own share, from the levels on; the
// segment ends at `end`. A code-block's sides are stored as their exponents less 2, and it holds
// at most 4096 samples. Returns the levels.
uint8_t Coding::ReadCodeBlocks(uint64_t at, uint64_t end, bool precincts,
                               std::string_view name) const {
  constexpr uint8_t kMaxLevels = 32, kMaxBlockExponents = 8, kLastTransform = 1;
  constexpr uint8_t kReservedBlockStyle = 0x80;
  constexpr size_t kFieldsSize = 5;
  const uint8_t levels = stream_.U8(at);
  const uint64_t size = kFieldsSize + (precincts ? levels + 1 : 0);
  if (end < at || end - at != size) throw Undecodable(name, "its length is wrong");
  if (levels > kMaxLevels) {
    throw Undecodable(name, "{} decomposition levels; at most {}", levels, kMaxLevels);
  }
  if (stream_.U8(at + 1) + stream_.U8(at + 2) > kMaxBlockExponents) {
    throw Undecodable(name, "code-blocks of more than 4096 samples");
  }
  if (stream_.U8(at + 3) & kReservedBlockStyle) {
    throw Undecodable(name, "a reserved code-block style");
  }
  if (const uint8_t transform = stream_.U8(at + 4); transform > kLastTransform) {
    throw Undecodable(name, "wavelet transform {}; 0 and 1 are possible", transform);
  }
  // Only the lowest resolution may have precincts of one sample.
  for (uint64_t level = 1; precincts && level <= levels; ++level) {
    const uint8_t exponents = stream_.U8(at + kFieldsSize + level);
    if ((exponents & 0x0F) == 0 || (exponents >> 4) == 0) {
      throw Undecodable(name, "precincts of one sample above the lowest resolution");
    }
  }
  return levels;
}

// The number of step sizes that a quantization gives, from its style on.
uint32_t Coding::ReadSteps(uint64_t at, uint64_t end, std::string_view name) const {
  enum Style : uint8_t { kReversible = 0, kDerived = 1, kExpounded = 2 };
  constexpr uint8_t kStyleBits = 0x1F;
  if (end <= at) throw Undecodable(name, "its length is wrong");
  const uint64_t size = end - at - 1;
  switch (stream_.U8(at) & kStyleBits) {
    case kReversible:
      if (size == 0) throw Undecodable(name, "it gives no step size");
      return static_cast<uint32_t>(std::min<uint64_t>(size, kAnySteps - 1));
    case kDerived:
      if (size != 2) throw Undecodable(name, "its length is wrong");
      return kAnySteps;
    case kExpounded:
      if (size < 2) throw Undecodable(name, "it gives no step size");
      return static_cast<uint32_t>(std::min<uint64_t>(size / 2, kAnySteps - 1));
    default:
      throw Undecodable(name, "quantization style {}; 0 to 2 are possible",
                        stream_.U8(at) & kStyleBits);
  }
}

uint16_t Coding::ReadComponent(uint64_t at, std::string_view name) const {
  const uint16_t component = stream_.Number(at, component_width_);
  if (component >= components_) {
    throw Undecodable(name, "component {} of {}", component, components_);
  }
  return component;
}

void Coding::Read(uint16_t marker, uint64_t at) {
  constexpr uint8_t kPrecincts = 0x01, kKnownStyles = 0x07;  // Precincts, SOP and EPH markers.
  constexpr uint8_t kLastOrder = 4, kLastComponentTransform = 1;
  const uint64_t end = at + kMarkerSize + stream_.U16(at + kMarkerSize);
  const uint64_t body = at + 2 * kMarkerSize;
  if (marker == kCod) {
    constexpr std::string_view kName = "coding style (COD)";
    const uint8_t style = stream_.U8(body);
    if (style & ~kKnownStyles) throw Undecodable(kName, "reserved coding style bits");
    if (stream_.U8(body + 1) > kLastOrder) throw Undecodable(kName, "an unknown progression");
    if (stream_.U16(body + 2) == 0) throw Undecodable(kName, "no quality layers");
    if (const uint8_t transform = stream_.U8(body + 4); transform > kLastComponentTransform) {
      throw Undecodable(kName, "component transform {}; 0 and 1 are possible", transform);
    }
    all_.levels = ReadCodeBlocks(body + 5, end, style & kPrecincts, kName);
    ++coding_styles_;
  } else if (marker == kCoc) {
    constexpr std::string_view kName = "coding style of a component (COC)";
    const uint16_t component = ReadComponent(body, kName);
    const uint64_t style = body + component_width_;
    own_[component].levels = ReadCodeBlocks(style + 1, end, stream_.U8(style) & kPrecincts, kName);
  } else if (marker == kQcd) {
    all_.steps = ReadSteps(body, end, "quantization (QCD)");
    ++quantizations_;
  } else if (marker == kQcc) {
    constexpr std::string_view kName = "quantization of a component (QCC)";
    const uint16_t component = ReadComponent(body, kName);
    own_[component].steps = ReadSteps(body + component_width_, end, kName);
  }
}

Coding::Terms Coding::Of(uint16_t component) const {
  Terms sides = all_;
  if (const auto own = own_.find(component); own != own_.end()) {
    if (own->second.levels) sides.levels = own->second.levels;
    if (own->second.steps) sides.steps = own->second.steps;
  }
  return sides;
}

// A side that the first leaves open comes from the second.
void Coding::CheckComponent(const Terms& first, const Terms& second, std::string_view which) {
  constexpr uint32_t kBandsPerLevel = 3;
  const uint8_t levels = first.levels.value_or(second.levels.value_or(0));
  const uint32_t steps = first.steps.value_or(second.steps.value_or(kAnySteps));
  if (steps < kBandsPerLevel * levels + 1) {
    throw Damaged(
        "the JPEG 2000 image's quantization gives {} step sizes for {}, whose {} decomposition "
        "levels need {}",
        steps, which, levels, kBandsPerLevel * levels + 1);
  }
}

void Coding::CheckMainStepSizes() {
  if (own_.size() < components_) CheckComponent(all_, {}, "its components");
  demands_ = all_;
  for (const auto& [component, own] : own_) {
    const Terms sides = Of(component);
    CheckComponent(sides, {}, fmt::format("component {}", component));
    demands_.levels = std::max(demands_.levels.value_or(0), sides.levels.value_or(0));
    demands_.steps = std::min(demands_.steps.value_or(kAnySteps), sides.steps.value_or(kAnySteps));
  }
}

void Coding::CheckTileStepSizes(const Coding& main) const {
  for (const auto& [component, own] : own_) {
    CheckComponent(Of(component), main.Of(component), fmt::format("component {}", component));
  }
  // What the tile sets for all meets the most demanding of the main header's components.
  if (all_.levels || all_.steps) CheckComponent(all_, main.demands_, "its components");
}

bool HasSegment(uint16_t marker) {
  constexpr uint16_t kFirstReserved = 0xFF30, kLastReserved = 0xFF3F;
  const bool reserved = marker >= kFirstReserved && marker <= kLastReserved;
  return !reserved && marker != kSoc && marker != kEph && marker != kSod && marker != kEoc;
}

// Steps over the marker segments from `at` to the marker `last`, each shown to `each`, and returns
// where `last` is. A segment's length counts itself but not its marker.
template <typename Each>
uint64_t SkipSegments(const Fields& stream, uint64_t at, uint16_t last, Each each) {
  for (uint16_t marker; (marker = stream.U16(at)) != last;) {
    if (marker >> 8 != 0xFF) throw Damaged("the JPEG 2000 image's markers are damaged");
    if (!HasSegment(marker)) throw OutOfOrder();
    each(marker, at);
    const uint16_t length = stream.U16(at + kMarkerSize);
    if (length < kMarkerSize) throw Damaged("the JPEG 2000 image's markers are damaged");
    at += kMarkerSize + length;
  }
  return at;
}

// Returns where the first tile-part starts.
uint64_t CheckMainHeader(const Fields& stream, Coding& coding) {
  const uint64_t after_size = 2 * kMarkerSize + stream.U16(2 * kMarkerSize);
  const uint64_t end = SkipSegments(stream, after_size, kSot, [&](uint16_t marker, uint64_t at) {
    if (marker == kSiz) throw OutOfOrder();
    coding.Read(marker, at);
  });
  if (coding.coding_styles() != 1 || coding.quantizations() != 1) {
    throw Damaged(
        "the JPEG 2000 image needs one coding style (COD) and one quantization (QCD) before its "
        "first tile, and has {} and {}",
        coding.coding_styles(), coding.quantizations());
  }
  coding.CheckMainStepSizes();
  return end;
}

void CheckTileParts(const Fields& stream, uint64_t at, const ImageGrid& grid, const Coding& main) {
  constexpr uint16_t kSotLength = 10;
  constexpr size_t kSotSize = kMarkerSize + kSotLength;
  for (size_t number = 1; stream.U16(at) == kSot; ++number) {
    const uint32_t length = stream.U32(at + 6);
    const uint8_t part = stream.U8(at + 10), parts = stream.U8(at + 11);
    const bool sound = stream.U16(at + kMarkerSize) == kSotLength &&
                       stream.U16(at + 4) < grid.tiles && (parts == 0 || part < parts) &&
                       (length == 0 || length >= kSotSize + kMarkerSize);
    const auto damaged = [&] {
      return Damaged("the JPEG 2000 image's tile-part {} is damaged", number);
    };
    if (!sound) throw damaged();
    // A tile may code its components in its own way.
    Coding coding(stream, grid.components.size() / kComponentSize);
    bool codes = false;
    const uint64_t data =
        SkipSegments(stream, at + kSotSize, kSod, [&](uint16_t marker, uint64_t segment) {
          coding.Read(marker, segment);
          codes = codes || marker == kCod || marker == kCoc || marker == kQcd || marker == kQcc;
        });
    if (codes) coding.CheckTileStepSizes(main);
    if (length != 0 && data + kMarkerSize > at + length) throw damaged();
    // The last tile-part may run up to the end marker without saying so.
    at = length ? at + length : stream.Bytes(0, stream.size()).find("\xFF\xD9"sv, data);
  }
  if (stream.U16(at) != kEoc) throw Damaged("the JPEG 2000 image lacks its end marker (EOC)");
}

ImageGrid CheckCodestream(std::string_view bytes) {
  const Fields stream(bytes, ByteOrder::kBig);
  if (stream.U16(0) != kSoc) throw Damaged("the JPEG 2000 image is damaged");
  const ImageGrid grid = ReadImageGrid(stream);
  Coding coding(stream, grid.components.size() / kComponentSize);
  CheckTileParts(stream, CheckMainHeader(stream, coding), grid, coding);
  return grid;
}

// A box's length counts its header; 1 says that a 64-bit length follows the type, and 0 that the
// box runs to the end.
struct Box {
  std::string_view type;
  uint64_t contents = 0;  // Where they start.
  uint64_t end = 0;

  uint64_t size() const { return end - contents; }
};

Box BoxAt(const Fields& file, uint64_t at, uint64_t end) {
  constexpr uint32_t kToTheEnd = 0, kLongLengthFollows = 1;
  constexpr size_t kHeaderSize = 8;
  const uint32_t stated = file.U32(at);
  const size_t header_size = stated == kLongLengthFollows ? 2 * kHeaderSize : kHeaderSize;
  const uint64_t length = stated == kToTheEnd            ? end - at
                          : stated == kLongLengthFollows ? file.Number(at + kHeaderSize, 8)
                                                         : stated;
  if (length < header_size) throw Damaged("the JPEG 2000 file's boxes are damaged");
  if (length > end - at) {
    throw KitFailure{KitError::kReadError,
                     "the JPEG 2000 file is cut off: a box runs past its end"};
  }
  return {file.Bytes(at + 4, 4), at + header_size, at + length};
}

// Viewers take the size from one header or the other, so both must say the same. They take the
// depth from the codestream, and files in use give another in the image header.
void CheckImageHeader(const Fields& file, const Box& header, const ImageGrid& grid) {
  constexpr size_t kImageHeaderSize = 14;
  const Box box = BoxAt(file, header.contents, header.end);
  if (box.type != "ihdr" || box.size() != kImageHeaderSize) {
    throw Damaged("the JPEG 2000 file's header (jp2h) lacks its image header (ihdr)");
  }
  const uint64_t height = file.U32(box.contents), width = file.U32(box.contents + 4);
  if (width != grid.width || height != grid.height) {
    throw Damaged(
        "the JPEG 2000 file's image header gives {} by {} pixels, its codestream {} by {}", width,
        height, grid.width, grid.height);
  }
  const uint16_t count = file.U16(box.contents + 8);
  if (count != grid.components.size() / kComponentSize) {
    throw Damaged(
        "the JPEG 2000 file's image header gives a component count of {}, its codestream {}", count,
        grid.components.size() / kComponentSize);
  }
}

void CheckJp2(const Fields& file) {
  constexpr size_t kBrandSize = 4;
  if (file.Bytes(0, kSignature.size()) != kSignature) {
    throw Damaged("the JPEG 2000 image is damaged");
  }
  const Box type = BoxAt(file, kSignature.size(), file.size());
  if (type.type != "ftyp" || type.size() < 2 * kBrandSize || type.size() % kBrandSize != 0) {
    throw Damaged("the JPEG 2000 file's type (ftyp) does not follow its signature");
  }
  std::optional<Box> header, codestream;
  for (uint64_t at = type.end; at < file.size();) {
    const Box box = BoxAt(file, at, file.size());
    if (box.type == "jp2h" && !header) header = box;
    if (box.type == "jp2c") {
      if (!header) throw Damaged("the JPEG 2000 file has no header (jp2h) before its codestream");
      if (codestream) throw Damaged("the JPEG 2000 file has more than one codestream");
      codestream = box;
    }
    at = box.end;
  }
  if (!codestream) throw Damaged("the JPEG 2000 file has no codestream");
  CheckImageHeader(file, *header,
                   CheckCodestream(file.Bytes(codestream->contents, codestream->size())));
}

}  // namespace

void CheckJpeg2000(std::string_view file) {
  if (file.starts_with("\xFF\x4F"sv)) {
    CheckCodestream(file);
  } else {
    CheckJp2(Fields(file, ByteOrder::kBig));
  }
}

}  // namespace ravelo
