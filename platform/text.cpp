/*
 * Converts between UTF-8 and UTF-16, and cuts, compares, parses and formats text. TakeCharacter
 * decodes and AppendUtf8 encodes for the conversions. A byte that is not valid UTF-8 travels as
 * the lone low surrogate 0xDC00 plus its value, which WideToUtf8 turns back into the same byte, so
 * odd file names survive the round trip. Letter case and decimal numbers follow a fixed locale,
 * not the one that the process has set.
 */
#include "platform/text.h"

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cwctype>

#include "platform/surrogates.h"

namespace ravelo {
namespace {

constexpr char32_t kEscapedByteBase = 0xDC00;
constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsContinuation(char byte) { return (byte & 0xC0) == 0x80; }

// A byte that is not UTF-8 has a unit of its own.
bool StandsForByte(char32_t unit) {
  // The range starts at 0x80 because a byte below that is a character in its own right.
  return unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF;
}

// Made at the first call and kept for the life of the process.
locale_t UnicodeLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C.UTF-8", nullptr);
  return locale;
}

// Removes one character, or one byte that starts none, from the front of the text.
char32_t TakeCharacter(std::string_view& text) {
  // The least character that needs each length. A longer spelling than necessary, such as C0 80
  // for zero, is not UTF-8.
  static constexpr char32_t kLeastOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text.front());
  // Zero stands for ASCII, for a continuation byte without a lead, and for leads that UTF-8 does
  // not have.
  const size_t length = lead >= 0xF8   ? 0
                        : lead >= 0xF0 ? 4
                        : lead >= 0xE0 ? 3
                        : lead >= 0xC0 ? 2
                                       : 0;
  if (length > 0 && length <= text.size() &&
      std::ranges::all_of(text.substr(1, length - 1), IsContinuation)) {
    // The shift leaves the lead's payload bits. E2 82 AC has length 3 and mask 0x0F: 2, then 0x82,
    // then 0x20AC, the euro sign.
    char32_t character = lead & (0x7F >> length);
    for (char byte : text.substr(1, length - 1)) character = character << 6 | (byte & 0x3F);
    // Surrogates are refused because ED B2 80 would decode to 0xDC80, the unit that stands for the
    // single byte 80.
    if (character >= kLeastOfLength[length] && character <= 0x10FFFF && !IsSurrogate(character)) {
      text.remove_prefix(length);
      return character;
    }
  }
  // Only the first byte goes, so a good character right after a broken sequence is still found.
  text.remove_prefix(1);
  return lead < 0x80 ? lead : kEscapedByteBase + lead;
}

// The lead takes the bits above the trailing bytes' six each: 0xE9 has one trailing byte and
// becomes C3 A9.
void AppendUtf8(std::string& text, char32_t character) {
  static constexpr unsigned char kLeadBits[] = {0x00, 0xC0, 0xE0, 0xF0};
  const int trailing = character < 0x80 ? 0 : character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
  text += static_cast<char>(kLeadBits[trailing] | character >> 6 * trailing);
  for (int i = trailing - 1; i >= 0; --i) {
    text += static_cast<char>(0x80 | (character >> 6 * i & 0x3F));
  }
}

// Works on single units, so the length of a text never changes. ASCII is handled without the
// locale call.
char16_t LowerUnit(char16_t unit) {
  if (unit < 0x80) return unit >= u'A' && unit <= u'Z' ? unit | 0x20 : unit;
  return static_cast<char16_t>(towlower_l(unit, UnicodeLocale()));
}

char16_t UpperUnit(char16_t unit) {
  return static_cast<char16_t>(towupper_l(unit, UnicodeLocale()));
}

template <typename Char>
bool FillField(std::span<Char> field, std::basic_string_view<Char> text) {
  // Not even the final zero would fit.
  if (field.empty()) return false;
  // One unit is kept back for the zero. "plans" in a field of 4 becomes "pla", and the result is
  // false because the text was cut.
  const auto kept = CutText(text, field.size() - 1);
  *std::ranges::copy(kept, field.begin()).out = 0;
  return kept.size() == text.size();
}

}  // namespace

std::u16string Utf8ToWide(std::string_view text) {
  std::u16string wide;
  // Enough for any input: no character takes more UTF-16 units than UTF-8 bytes.
  wide.reserve(text.size());
  while (!text.empty()) {
    const char32_t character = TakeCharacter(text);
    if (character < 0x10000) {
      wide += static_cast<char16_t>(character);
    } else {
      // 0x1F600 less 0x10000 is 0xF600, whose upper ten bits give 0xD83D; the lower ten give
      // 0xDE00.
      wide += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
      wide += static_cast<char16_t>(0xDC00 + (character & 0x3FF));
    }
  }
  return wide;
}

std::string WideToUtf8(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    // Pairs must be tested first: the low half of a real pair may lie in 0xDC80 to 0xDCFF and
    // would pass for a byte.
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      AppendUtf8(narrow, JoinSurrogates(unit, text[++i]));
    } else if (StandsForByte(unit)) {
      narrow += static_cast<char>(unit - kEscapedByteBase);
    } else {
      // Any other lone surrogate has no UTF-8 form and is lost to the replacement character.
      AppendUtf8(narrow, IsSurrogate(unit) ? kReplacementCharacter : unit);
    }
  }
  return narrow;
}

// Walks the text as WideToUtf8 does, and is false where that would write the replacement character
// for a surrogate.
bool KeepsEveryUnit(std::u16string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else if (IsSurrogate(unit) && !StandsForByte(unit)) {
      return false;
    }
  }
  return true;
}

// If the last unit kept would be the first half of a pair, it is dropped too: two letters and a
// pair, cut to 3, leave the two letters.
std::u16string_view CutText(std::u16string_view text, size_t size) {
  if (size >= text.size()) return text;
  return text.substr(0, size > 0 && IsHighSurrogate(text[size - 1]) ? size - 1 : size);
}

// Steps back while the first byte to be cut off is a continuation. "a" and a euro sign are 4
// bytes; cut to 3, they leave "a".
std::string_view CutText(std::string_view text, size_t size) {
  if (size >= text.size()) return text;
  while (size > 0 && IsContinuation(text[size])) --size;
  return text.substr(0, size);
}

bool CopyToField(std::span<char16_t> field, std::u16string_view text) {
  return FillField(field, text);
}

bool CopyToField(std::span<char> field, std::string_view text) { return FillField(field, text); }

// A field that is full, with no zero in it, is taken whole.
std::u16string_view FieldText(std::span<const char16_t> field) {
  return {field.begin(), std::ranges::find(field, u'\0')};
}

std::string_view FieldText(std::span<const char> field) {
  return {field.begin(), std::ranges::find(field, '\0')};
}

// Replaces control characters, line breaks among them, with question marks. A stray byte is judged
// by its own value: 0x85 is replaced, 0xE9 kept.
std::string Printable(std::string_view text) {
  constexpr char32_t kFirstPrintable = 0x20, kFirstAfterControls = 0xA0, kDelete = 0x7F;
  std::string printable;
  printable.reserve(text.size());
  while (!text.empty()) {
    const std::string_view rest = text;
    const char32_t character = TakeCharacter(text);
    const char32_t code = StandsForByte(character) ? character - kEscapedByteBase : character;
    if (code < kFirstPrintable || (code >= kDelete && code < kFirstAfterControls)) {
      printable += '?';
    } else {
      // Copies the bytes that TakeCharacter has just consumed, so what is kept stays exactly as it
      // was, even a byte that is not UTF-8.
      printable += rest.substr(0, rest.size() - text.size());
    }
  }
  return printable;
}

std::u16string ToLower(std::u16string_view text) {
  std::u16string lower(text);
  std::ranges::transform(lower, lower.begin(), LowerUnit);
  return lower;
}

std::u16string ToUpper(std::u16string_view text) {
  std::u16string upper(text);
  std::ranges::transform(upper, upper.begin(), UpperUnit);
  return upper;
}

// Lowers units as it compares, without making copies. Texts of different lengths are never equal.
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, {}, LowerUnit, LowerUnit);
}

std::u16string_view Trim(std::u16string_view text) {
  constexpr std::u16string_view kWhiteSpace = u" \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kWhiteSpace);
  if (first == text.npos) return {};
  return text.substr(first, text.find_last_not_of(kWhiteSpace) - first + 1);
}

// Reads leading digits and ignores the rest: "12 pages" is 12, and a text without a number is 0.
// Values beyond an int end at its nearest limit.
int ParseInt(std::u16string_view text) {
  const long long value = std::strtoll(WideToUtf8(text).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool IsDigits(std::u16string_view text) {
  return !text.empty() &&
         std::ranges::all_of(text, [](char16_t unit) { return unit >= u'0' && unit <= u'9'; });
}

// The fixed locale makes the point the decimal separator, even where the user's own has a comma.
double ParseDouble(std::u16string_view text) {
  return strtod_l(WideToUtf8(text).c_str(), nullptr, UnicodeLocale());
}

std::u16string IntToWString(long long value) { return Utf8ToWide(std::to_string(value)); }

// Both %s and %d take the next argument as text, and a missing one leaves nothing. "%d%%" with
// "50" gives "50%". Arguments are not scanned, so a percent sign in a printer's name stays.
std::u16string FormatText(std::u16string_view format,
                          std::initializer_list<std::u16string_view> arguments) {
  std::u16string text;
  const auto* next = arguments.begin();
  for (size_t i = 0; i < format.size(); ++i) {
    // At the last unit this is one unit long and matches no pair, so a final "%" is copied.
    const std::u16string_view pair = format.substr(i, 2);
    if (pair == u"%s" || pair == u"%d") {
      if (next != arguments.end()) text += *next++;
      ++i;
    } else {
      text += format[i];
      if (pair == u"%%") ++i;
    }
  }
  return text;
}

}  // namespace ravelo
