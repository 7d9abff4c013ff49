#include "host/pdf/fonts/typesetting.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <set>
#include <utility>

#include "host/pdf/fonts/installed_fonts.h"
#include "platform/surrogates.h"

namespace ravelo::pdfhost {
namespace {

struct Range {
  char32_t first, last;
  bool Holds(char32_t character) const { return first <= character && character <= last; }
};

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastOfBasicPlane = 0xFFFF;
// They take no room, but say whether the letters beside them join.
constexpr Range kJoiners = {0x200C, 0x200D};
// Controls, joiners, marks of direction and variation selectors.
constexpr Range kUnseen[] = {{0x0000, 0x001F}, {0x007F, 0x009F},  {0x200B, 0x200F},
                             {0x2028, 0x202E}, {0x2060, 0x206F},  {0xFE00, 0xFE0F},
                             {0xFEFF, 0xFEFF}, {0xE0000, 0xE0FFF}};

// HarfBuzz makes its default language and Unicode functions on first use, published with atomics
// of its own. Making them once, before any thread shapes, orders that first use before every
// other, which the thread sanitizer can then see too.
void PrepareShaping() {
  static const bool kPrepared = [] {
    hb_language_get_default();
    hb_unicode_funcs_get_default();
    return true;
  }();
  static_cast<void>(kPrepared);
}

bool IsIn(const auto& ranges, char32_t character) {
  return std::ranges::any_of(ranges, [&](Range range) { return range.Holds(character); });
}

bool IsMark(char32_t character) {
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), character)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

// Digits, spaces and marks go with the script around them.
bool IsOwnScript(hb_script_t script) {
  return script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED && script != HB_SCRIPT_UNKNOWN;
}

// HarfBuzz fills in a space that a font lacks with one of the right width.
constexpr Range kSpaces[] = {{0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200A},
                             {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}};

// A character that is drawn.
struct Item {
  char32_t character;
  size_t origin;  // Its first unit in the line.
  int level;      // Of embedding: odd from right to left.
  const Face* face;
  hb_script_t script;
};

// Items of one face, script and direction, which are shaped together.
struct Stretch {
  size_t start, end;
  int level;
  hb_script_t script;
};

std::vector<FriBidiLevel> EmbeddingLevels(std::u32string_view characters) {
  std::vector<FriBidiLevel> levels(characters.size(), 0);
  if (!HasRightToLeft(characters)) return levels;
  const std::vector<FriBidiChar> logical(characters.begin(), characters.end());
  const auto length = static_cast<FriBidiStrIndex>(logical.size());
  std::vector<FriBidiCharType> types(logical.size());
  std::vector<FriBidiBracketType> brackets(logical.size());
  fribidi_get_bidi_types(logical.data(), length, types.data());
  fribidi_get_bracket_types(logical.data(), length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                          levels.data()) == 0 ||
      // This moves the spaces at the end of the line to the paragraph's side.
      fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), nullptr,
                           nullptr) == 0) {
    throw std::bad_alloc();
  }
  return levels;
}

// A mark or a joiner stays in the face of the letter before it where it can, to sit on that letter.
const Face& FaceFor(const Face& preferred, char32_t character, const Face* previous) {
  if (previous && (kJoiners.Holds(character) || (IsMark(character) && previous->Has(character)))) {
    return *previous;
  }
  return FaceWithCharacter(preferred, character);
}

std::vector<Item> Items(const Face& preferred, std::u16string_view line) {
  const std::u32string characters = Characters(line);
  const std::vector<FriBidiLevel> levels = EmbeddingLevels(characters);
  std::vector<Item> items;
  size_t origin = 0;
  for (size_t i = 0; i < characters.size(); ++i) {
    const char32_t character = characters[i] == U'\t' ? U' ' : characters[i];
    const size_t start = std::exchange(origin, origin + (character > kLastOfBasicPlane ? 2 : 1));
    if (IsIn(kUnseen, character) && !kJoiners.Holds(character)) continue;
    const Face& face = FaceFor(preferred, character, items.empty() ? nullptr : items.back().face);
    if (!kJoiners.Holds(character) && !CanDraw(face, character)) continue;  // Not as a box.
    items.push_back({character, start, static_cast<int>(levels[i]), &face,
                     hb_unicode_script(hb_unicode_funcs_get_default(), character)});
  }
  return items;
}

std::vector<Stretch> Stretches(const std::vector<Item>& items) {
  std::vector<Stretch> stretches;
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& item = items[i];
    const bool other_script = IsOwnScript(item.script) && !stretches.empty() &&
                              IsOwnScript(stretches.back().script) &&
                              item.script != stretches.back().script;
    if (stretches.empty() || item.level != stretches.back().level ||
        item.face != items[i - 1].face || other_script) {
      stretches.push_back({i, i, item.level, HB_SCRIPT_COMMON});
    }
    Stretch& stretch = stretches.back();
    if (!IsOwnScript(stretch.script)) stretch.script = item.script;
    stretch.end = i + 1;
  }
  return stretches;
}

// From the highest level down to the lowest odd one, each stretch of stretches at that level or
// above is turned round.
void ToVisualOrder(std::vector<Stretch>& stretches) {
  if (stretches.empty()) return;
  const auto [lowest, highest] = std::ranges::minmax(stretches, {}, &Stretch::level);
  const int lowest_odd = lowest.level | 1;
  for (int level = highest.level; level >= lowest_odd; --level) {
    const auto is_below = [&](const Stretch& stretch) { return stretch.level < level; };
    for (auto first = stretches.begin(); first != stretches.end();) {
      first = std::find_if_not(first, stretches.end(), is_below);
      const auto last = std::find_if(first, stretches.end(), is_below);
      std::reverse(first, last);
      first = last;
    }
  }
}

class Shaper {
 public:
  explicit Shaper(const std::vector<Item>& items) : items_(items) {
    if (!hb_buffer_allocation_successful(buffer_.get())) throw std::bad_alloc();
    for (const Item& item : items) characters_.push_back(item.character);
  }

  // Appends the letters of the stretch from left to right.
  void Shape(const Stretch& stretch, std::vector<Letter>& letters) {
    hb_buffer_t* buffer = buffer_.get();
    hb_buffer_clear_contents(buffer);
    // The characters around the stretch are its context, which decides how its ends join.
    hb_buffer_add_utf32(buffer, characters_.data(), static_cast<int>(characters_.size()),
                        static_cast<unsigned>(stretch.start),
                        static_cast<int>(stretch.end - stretch.start));
    hb_buffer_set_direction(buffer, stretch.level % 2 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, stretch.script);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES);
    hb_buffer_guess_segment_properties(buffer);
    const Face& face = *items_[stretch.start].face;
    hb_shape(face.ShapingFont(), buffer, nullptr, 0);
    if (!hb_buffer_allocation_successful(buffer)) throw std::bad_alloc();

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    std::set<size_t> clusters = {stretch.end};
    for (unsigned i = 0; i < count; ++i) clusters.insert(infos[i].cluster);
    std::set<size_t> told;
    for (unsigned i = 0; i < count; ++i) {
      const size_t cluster = infos[i].cluster;
      Letter letter = {.face = &face,
                       .glyph = &face.GlyphAt(static_cast<uint16_t>(infos[i].codepoint)),
                       .advance = Thousandths(face, positions[i].x_advance),
                       .x_offset = Thousandths(face, positions[i].x_offset),
                       .y_offset = Thousandths(face, positions[i].y_offset),
                       .origin = items_[cluster].origin};
      if (told.insert(cluster).second)
        letter.text = TextOf(cluster, *clusters.upper_bound(cluster));
      letters.push_back(std::move(letter));
    }
  }

 private:
  static int Thousandths(const Face& face, hb_position_t units) {
    return static_cast<int>(std::lround(face.Scaled(units)));
  }

  std::u32string TextOf(size_t start, size_t end) const {
    std::u32string text;
    for (size_t i = start; i < end; ++i) {
      if (!IsIn(kUnseen, items_[i].character)) text += items_[i].character;
    }
    return text;
  }

  const std::vector<Item>& items_;
  std::vector<uint32_t> characters_;
  std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer_{hb_buffer_create(),
                                                                     hb_buffer_destroy};
};

}  // namespace

std::u32string Characters(std::u16string_view text) {
  std::u32string characters;
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      characters += JoinSurrogates(unit, text[++i]);
    } else {
      characters += IsSurrogate(unit) ? kReplacement : unit;
    }
  }
  return characters;
}

bool HasRightToLeft(std::u32string_view text) {
  return std::ranges::any_of(
      text, [](char32_t character) { return FRIBIDI_IS_RTL(fribidi_get_bidi_type(character)); });
}

bool CanDraw(const Face& face, char32_t character) {
  if (character == U'\t') character = U' ';  // As LetterOf takes it.
  return face.Has(character) || IsIn(kSpaces, character);
}

std::optional<Letter> LetterOf(const Face& preferred, char32_t character) {
  if (character == U'\t') character = U' ';
  if (IsIn(kUnseen, character)) return std::nullopt;
  const Face& face = FaceWithCharacter(preferred, character);
  const Glyph& glyph = face.GlyphOf(character);
  return Letter{&face, &glyph, {character}, glyph.width};
}

std::vector<Letter> Typeset(const Face& preferred, std::u16string_view line) {
  PrepareShaping();
  const std::vector<Item> items = Items(preferred, line);
  std::vector<Stretch> stretches = Stretches(items);
  ToVisualOrder(stretches);
  Shaper shaper(items);
  std::vector<Letter> letters;
  for (const Stretch& stretch : stretches) shaper.Shape(stretch, letters);
  return letters;
}

std::vector<int> UnitAdvances(const Face& preferred, std::u16string_view line) {
  std::vector<int> advances(line.size());
  for (const Letter& letter : Typeset(preferred, line)) advances[letter.origin] += letter.advance;
  return advances;
}

}  // namespace ravelo::pdfhost
