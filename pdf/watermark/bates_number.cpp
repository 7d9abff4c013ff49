/*
 * Turns the options of a numbering macro into a BatesFormat, and a format plus an index into the
 * text to stamp. ParseBatesOptions eats the text from the front: the key, four numbers, then what
 * is left is split into prefix and suffix. FormatBatesNumber puts those two around a number that
 * FormatNumberStyle computes from start, increment and index. Nothing is counted here between
 * calls, so the caller has to supply the index.
 */
#include "pdf/watermark/bates_number.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <utility>

#include "pdf/watermark/macro_syntax.h"

namespace ravelo {
namespace {

// Beyond these, a number would fit on no page, and a mistyped option could use up the memory.
constexpr int kMostDigits = 255;
constexpr int64_t kLargestRomanNumber = 255'999;

constexpr std::pair<int, const char16_t*> kRomanNumerals[] = {
    {1000, u"m"}, {900, u"cm"}, {500, u"d"}, {400, u"cd"}, {100, u"c"}, {90, u"xc"}, {50, u"l"},
    {40, u"xl"},  {10, u"x"},   {9, u"ix"},  {5, u"v"},    {4, u"iv"},  {1, u"i"},
};

std::u16string Unquote(std::u16string_view field) {
  std::u16string text;
  // The outer two characters are dropped whatever they are, so a shorter field has nothing to
  // give. Inside, a doubled quote stands for one: "a""b" becomes a"b.
  if (field.size() < 2) return text;
  for (field = field.substr(1, field.size() - 2); !field.empty();) {
    text += field.front();
    field.remove_prefix(field.starts_with(u"\"\"") ? 2 : 1);
  }
  return text;
}

void SplitPrefixSuffix(BatesFormat& format, std::u16string_view text) {
  const size_t separator = FindOutsideQuotes(text, u'#');
  // Without a separator, prefix and suffix both stay empty.
  if (separator == text.npos) return;
  format.prefix = Unquote(text.substr(0, separator));
  format.suffix = Unquote(text.substr(separator + 1));
}

std::u16string FormatZeroPadded(int64_t value, int digits) {
  char text[kMostDigits + 1];
  // The width counts a minus sign, so -5 in 6 digits is -00005. A negative width makes printf
  // align left and pad with spaces. The clamp keeps either kind within the buffer, which has one
  // more place for the terminator.
  std::snprintf(text, sizeof text, "%0*" PRId64, std::clamp(digits, -kMostDigits, kMostDigits),
                value);
  return Utf8ToWide(text);
}

std::u16string FormatRoman(int64_t value, bool upper) {
  if (value > kLargestRomanNumber) return IntToWString(value);
  std::u16string text;
  for (const auto& [worth, numeral] : kRomanNumerals) {
    // Greedy from the largest worth: 1994 gives m, cm, xc, iv. Zero and negative values give an
    // empty text.
    for (; value >= worth; value -= worth) text += numeral;
  }
  return upper ? ToUpper(text) : text;
}

// a to z, then aa, ab, ...
std::u16string FormatLetters(int64_t value, bool upper) {
  constexpr int kLetters = 26;
  std::u16string text;
  for (; value > 0; value = (value - 1) / kLetters) {
    // There is no digit for zero, hence the value - 1: 28 gives b, then (28 - 1) / 26 = 1 gives a
    // in front of it, so ab.
    text.insert(0, 1, static_cast<char16_t>((upper ? u'A' : u'a') + (value - 1) % kLetters));
  }
  return text;
}

std::u16string FormatNumberStyle(const BatesFormat& format, int32_t index) {
  // Widened before the multiplication, as the product of two 32-bit numbers may not fit in 32
  // bits.
  const int64_t number = int64_t{format.increment} * index + format.start;
  switch (format.style) {
    case kDecimal:
      return FormatZeroPadded(number, format.digits);
    case kLowerRoman:
    case kUpperRoman:
      return FormatRoman(number, format.style == kUpperRoman);
    case kLowerLetters:
    case kUpperLetters:
      return FormatLetters(number, format.style == kUpperLetters);
    default:
      return {};
  }
}

}  // namespace

BatesFormat ParseBatesOptions(std::u16string_view macro_text) {
  BatesFormat format;
  TakeMacroField(macro_text);  // The key.
  // The order of this list is the order of the fields in the macro. The fields must be taken
  // before the split below, which expects to find just the quoted texts.
  for (int32_t* option : {&format.digits, &format.start, &format.style, &format.increment}) {
    const std::u16string_view field = TakeMacroField(macro_text);
    if (!field.empty()) *option = ParseInt(field);
  }
  SplitPrefixSuffix(format, macro_text);
  return format;
}

std::u16string FormatBatesNumber(const BatesFormat& format, int32_t index) {
  return format.prefix + FormatNumberStyle(format, index) + format.suffix;
}

}  // namespace ravelo
