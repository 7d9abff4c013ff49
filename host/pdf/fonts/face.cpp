/*
 * Opens a font file with FreeType, decides whether it may go into a document, and then answers for
 * its glyphs' measures, shaping and subsets. Open hands out a face only once it is described, so
 * the description and the CID flag are fixed before a second thread can see them. Glyph lookups go
 * through caches filled under the mutex. ShapingFont and Subset read the file anew through
 * HarfBuzz, so Subset needs no lock: it uses only members that no longer change.
 */
#include "host/pdf/fonts/face.h"

#include <freetype/freetype.h>
#include <freetype/ftcid.h>
#include <freetype/tttables.h>
#include <freetype/tttags.h>
#include <hb-subset.h>

#include <cmath>

#include "host/pdf/errors.h"

namespace ravelo::pdfhost {
namespace {

// Symbol fonts keep the characters of their one-byte codes here.
constexpr char32_t kSymbolArea = 0xF000;

template <typename T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

// With no buffer and a length of zero, FreeType just reports the table's size. An empty table
// counts as missing.
bool HasTable(FT_Face face, FT_ULong tag) {
  FT_ULong size = 0;
  return FT_Load_Sfnt_Table(face, tag, 0, nullptr, &size) == 0 && size > 0;
}

// With keep_indices, glyph 500 stays number 500 even if it is the only one asked for; without it
// the glyphs are packed together and it becomes number 1, after glyph 0.
Owned<hb_subset_input_t> SubsetRequest(const std::set<uint16_t>& glyphs, bool keep_indices) {
  Owned<hb_subset_input_t> input(hb_subset_input_create_or_fail(), hb_subset_input_destroy);
  if (!input) throw std::bad_alloc();
  for (const uint16_t glyph : glyphs) hb_set_add(hb_subset_input_glyph_set(input.get()), glyph);
  // Glyph 0 stays in every subset, and the first flag keeps its outline too, which would otherwise
  // be emptied.
  hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_NOTDEF_OUTLINE |
                                             (keep_indices ? HB_SUBSET_FLAGS_RETAIN_GIDS : 0));
  // A viewer is told which glyph goes where, and needs no tables for layout.
  for (const char* table : {"GSUB", "GPOS", "GDEF", "BASE", "MATH", "vhea", "vmtx", "VORG"}) {
    hb_set_add(hb_subset_input_set(input.get(), HB_SUBSET_SETS_DROP_TABLE_TAG),
               hb_tag_from_string(table, -1));
  }
  return input;
}

}  // namespace

std::unique_ptr<Face> Face::Open(const std::string& path, int index) {
  std::unique_ptr<Face> face(new Face(path, index));
  // The order matters: each step needs the one before it, and IsEmbeddable reads the opened face.
  // On failure the destructor cleans up whatever was made.
  if (FT_Init_FreeType(&face->library_) != 0 ||
      FT_New_Face(face->library_, path.c_str(), index, &face->face_) != 0 ||
      !face->IsEmbeddable()) {
    return nullptr;
  }
  face->Describe();
  return face;
}

Face::~Face() {
  hb_font_destroy(shaping_font_);
  // This closes the library's faces as well, so face_ has no call of its own.
  FT_Done_FreeType(library_);
}

bool Face::IsEmbeddable() const {
  constexpr unsigned kLicenceBits = 0xF;
  // Describe relies on these checks, as it makes a string of the PostScript name, which may be
  // null. Of the licence, just the low four bits count, and they must equal 2 to refuse the font:
  // 2 alone is refused, while 6, which also allows preview and print, passes.
  return FT_IS_SCALABLE(face_) && !FT_HAS_COLOR(face_) && !FT_IS_NAMED_INSTANCE(face_) &&
         (HasTable(face_, TTAG_glyf) || HasTable(face_, TTAG_CFF)) &&
         FT_Get_Postscript_Name(face_) &&
         (FT_Get_FSType_Flags(face_) & kLicenceBits) != FT_FSTYPE_RESTRICTED_LICENSE_EMBEDDING;
}

void Face::Describe() {
  const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face_, FT_SFNT_POST));
  description_ = {
      .name = FT_Get_Postscript_Name(face_),
      .cff = HasTable(face_, TTAG_CFF),
      .ascent = std::round(Scaled(face_->ascender)),
      .descent = -std::abs(std::round(Scaled(face_->descender))),
      .italic_angle = post ? FromFixed(static_cast<ASFixed>(post->italicAngle)) : 0,
      .box = {Scaled(face_->bbox.xMin), Scaled(face_->bbox.yMin), Scaled(face_->bbox.xMax),
              Scaled(face_->bbox.yMax)},
  };
  FT_Bool cid_keyed = false;
  cid_keyed_ = FT_Get_CID_Is_Internally_CID_Keyed(face_, &cid_keyed) == 0 && cid_keyed;
  // FreeType selects a Unicode charmap by itself when it opens a font. Without one, the symbol
  // charmap is taken, on which GlyphOf's second lookup depends.
  if (!face_->charmap) FT_Select_Charmap(face_, FT_ENCODING_MS_SYMBOL);
}

// In a font of 2048 units per em, 1024 units become 500.
double Face::Scaled(double font_units) const { return font_units * kEm / face_->units_per_EM; }

const Glyph& Face::GlyphOf(char32_t character) const {
  const std::lock_guard lock(mutex_);
  const auto [place, is_new] = indices_.try_emplace(character);
  // A missing character is remembered too, as index 0. In a symbol font, 0x41 is sought again at
  // 0xF041 before it counts as missing.
  if (is_new) {
    FT_UInt index = FT_Get_Char_Index(face_, character);
    if (index == 0 && face_->charmap && face_->charmap->encoding == FT_ENCODING_MS_SYMBOL) {
      index = FT_Get_Char_Index(face_, kSymbolArea + character);
    }
    place->second = static_cast<uint16_t>(index);
  }
  return LoadGlyph(place->second);
}

const Glyph& Face::GlyphAt(uint16_t index) const {
  const std::lock_guard lock(mutex_);
  return LoadGlyph(index);
}

// The caller holds the mutex, which must not be locked twice. References to the cached glyphs stay
// valid, since a map does not move its entries. A glyph that fails to load stays blank, with index
// 0, and is not tried again.
const Glyph& Face::LoadGlyph(uint16_t index) const {
  const auto [place, is_new] = glyphs_.try_emplace(index);
  Glyph& glyph = place->second;
  if (!is_new || FT_Load_Glyph(face_, index, FT_LOAD_NO_SCALE) != 0) return glyph;
  FT_UInt cid = index;
  if (cid_keyed_) FT_Get_CID_From_Glyph_Index(face_, index, &cid);
  const FT_Glyph_Metrics& metrics = face_->glyph->metrics;
  glyph = {
      .index = index,
      .cid = static_cast<uint16_t>(cid),
      .width = static_cast<uint16_t>(std::lround(Scaled(metrics.horiAdvance))),
      .ink = {Scaled(metrics.horiBearingX), Scaled(metrics.horiBearingY - metrics.height),
              Scaled(metrics.horiBearingX + metrics.width), Scaled(metrics.horiBearingY)},
  };
  return glyph;
}

hb_font_t* Face::ShapingFont() const {
  const std::lock_guard lock(mutex_);
  if (!shaping_font_) {
    const Owned<hb_blob_t> file(hb_blob_create_from_file(path_.c_str()), hb_blob_destroy);
    const Owned<hb_face_t> face(hb_face_create(file.get(), index_), hb_face_destroy);
    // The font holds its own references to the face and its data, so the local owners may let go.
    // Its scale is left at HarfBuzz's default, the units per em, which is what Scaled expects.
    shaping_font_ = hb_font_create(face.get());
    // Shaping reads the font from any thread from now on.
    hb_font_make_immutable(shaping_font_);
  }
  return shaping_font_;
}

std::string Face::Subset(const std::set<uint16_t>& glyphs) const {
  const Owned<hb_blob_t> file(hb_blob_create_from_file(path_.c_str()), hb_blob_destroy);
  const Owned<hb_face_t> whole(hb_face_create(file.get(), index_), hb_face_destroy);
  // A CID-keyed program finds its glyphs by their CIDs; in any other the index is the CID.
  const Owned<hb_face_t> subset(
      hb_subset_or_fail(whole.get(), SubsetRequest(glyphs, !cid_keyed_).get()), hb_face_destroy);
  if (subset) {
    const Owned<hb_blob_t> program(description_.cff
                                       ? hb_face_reference_table(subset.get(), TTAG_CFF)
                                       : hb_face_reference_blob(subset.get()),
                                   hb_blob_destroy);
    unsigned size = 0;
    const char* bytes = hb_blob_get_data(program.get(), &size);
    // The string copies the bytes before the blob is released. An empty program falls through to
    // the failure below, as a failed subset does.
    if (size > 0) return {bytes, size};
  }
  throw Failure(ErrorCode::kInternal, "the font " + description_.name + " cannot be embedded");
}

}  // namespace ravelo::pdfhost
