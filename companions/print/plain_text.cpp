#include "companions/print/plain_text.h"

#include <glib.h>

#include <algorithm>

#include "companions/print/glib_text.h"
#include "platform/surrogates.h"
#include "platform/text.h"

namespace ravelo::office {
namespace {

// Without a mark, UTF-16 shows in the zero bytes of its blanks, digits and Latin letters.
const char* GuessEncoding(std::string_view bytes) {
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return "UTF-16";
  size_t zeros[2] = {};
  for (size_t i = 0; i < bytes.size(); ++i) zeros[i % 2] += bytes[i] == '\0';
  const size_t many = bytes.size() / 16;
  if (zeros[1] > many && zeros[0] <= zeros[1] / 8) return "UTF-16LE";
  if (zeros[0] > many && zeros[1] <= zeros[0] / 8) return "UTF-16BE";
  return nullptr;
}

std::optional<std::string> Convert(std::string_view bytes, const char* encoding) {
  gsize size = 0;
  const GlibText text(
      g_convert(bytes.data(), std::ssize(bytes), "UTF-8", encoding, nullptr, &size, nullptr));
  if (!text) return std::nullopt;
  return std::string(text.get(), size);
}

// A few stray bytes, such as a character that was cut in two, do not make a text Western.
std::optional<std::string> DecodeNarrowText(std::string_view bytes) {
  std::u16string text = Utf8ToWide(bytes);
  size_t sound = 0;
  size_t stray = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i])) {
      ++sound;
      ++i;
    } else if (IsLowSurrogate(text[i])) {
      ++stray;
      text[i] = u'\uFFFD';
    } else if (text[i] >= 0x80) {
      ++sound;
    }
  }
  if (stray <= sound) return WideToUtf8(text);
  std::optional<std::string> western = Convert(bytes, "WINDOWS-1252");
  return western ? western : Convert(bytes, "ISO-8859-1");
}

// One byte in ten of random data is such a character.
bool HasManyControlCharacters(std::string_view text) {
  constexpr std::string_view kUsual = "\a\b\t\n\v\f\r\x1A\x1B";
  constexpr size_t kTextPerControl = 50;
  const size_t controls = std::ranges::count_if(text, [&](char each) {
    return static_cast<unsigned char>(each) < ' ' && kUsual.find(each) == std::string_view::npos;
  });
  return controls > text.size() / kTextPerControl;
}

}  // namespace

std::optional<std::string> DecodeText(std::string_view bytes) {
  const char* encoding = GuessEncoding(bytes);
  std::optional<std::string> text = encoding ? Convert(bytes, encoding) : DecodeNarrowText(bytes);
  if (!text || HasManyControlCharacters(*text)) return std::nullopt;
  if (text->starts_with(kUtf8Mark)) text->erase(0, kUtf8Mark.size());
  return text;
}

}  // namespace ravelo::office
