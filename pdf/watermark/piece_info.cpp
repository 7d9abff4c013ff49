/*
 * Writes and recognizes the page-piece dictionary that marks a form as a watermark.
 * CreateWatermarkPieceInfo builds it once, with the settings as a stream; ApplyPieceInfo hangs it
 * on a form; IsWatermarkForm looks for the same private name again. Removing a drawn watermark
 * depends on that last test, so writing and testing must stay in step.
 */
#include "pdf/watermark/piece_info.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace ravelo {
namespace {

constexpr char kOwnKey[] = "ADBE_CompoundType";
constexpr const char* kKnownKeys[] = {kOwnKey, "Vorn_Contents"};
constexpr char kPrivateName[] = "Watermark";

// The stored settings have each half of a surrogate pair encoded on its own, unlike WideToUtf8.
std::string Utf16ToUtf8(std::u16string_view text) {
  std::string bytes;
  const auto add = [&](int byte) { bytes += static_cast<char>(byte); };
  // U+1F600 is the units D83D DE00 and becomes the six bytes ED A0 BD ED B8 80, where ordinary
  // UTF-8 has four.
  for (const char16_t unit : text) {
    if (unit < 0x80) {
      add(unit);
      continue;
    }
    if (unit < 0x800) {
      add(0xC0 | unit >> 6);
    } else {
      add(0xE0 | unit >> 12);
      add(0x80 | (unit >> 6 & 0x3F));
    }
    add(0x80 | (unit & 0x3F));
  }
  return bytes;
}

// The local time, with its offset from UTC.
void SetLastModified(const CosDocument& cos, CosObject holder) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const long minutes = local.tm_gmtoff / 60;
  // The sign is written separately, hence the absolute values below. An offset of -12600 seconds
  // is -210 minutes and gives -03'30'.
  const char sign = minutes == 0 ? 'Z' : minutes > 0 ? '+' : '-';
  char text[64];
  const size_t size = std::strftime(text, sizeof text, "%Y%m%d%H%M%S", &local);
  std::snprintf(text + size, sizeof text - size, "%c%02ld'%02ld'", sign, std::abs(minutes) / 60,
                std::abs(minutes) % 60);
  holder.Put("LastModified", cos.NewString(text));
}

// Empty when there is none.
std::string GetPiecePrivateName(CosObject piece_info, const char* key) {
  const CosObject name = piece_info.Get(key).Get("Private");
  return name.IsName() ? name.NameValue() : "";
}

}  // namespace

CosObject CreateWatermarkPieceInfo(const CosDocument& cos, std::u16string_view settings_text) {
  const CosObject data = cos.NewDict({
      {"Private", cos.NewName(kPrivateName)},
      {"DocSettings", cos.NewStream(Utf16ToUtf8(settings_text))},
  });
  SetLastModified(cos, data);
  // Indirect, so that the forms refer to one dictionary and do not each hold the settings.
  return cos.NewDict({{kOwnKey, data}}, Storage::kIndirect);
}

void ApplyPieceInfo(const CosDocument& cos, CosObject piece_info, CosObject form) {
  form.Put("PieceInfo", piece_info);
  // PDF requires a modification date on a form that has piece information.
  SetLastModified(cos, form);
}

bool IsWatermarkForm(CosObject form) {
  // One of the keys is enough, so forms that carry just the second one count as well.
  return std::ranges::any_of(kKnownKeys, [&](const char* key) {
    return GetPiecePrivateName(form.Get("PieceInfo"), key) == kPrivateName;
  });
}

}  // namespace ravelo
