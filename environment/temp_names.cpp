#include "environment/temp_names.h"

#include <fmt/core.h>

#include <random>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {

std::u16string MakeTempFileName(std::u16string_view prefix, std::u16string_view extension,
                                std::string_view bytes) {
  constexpr size_t kPrefixLength = 3;
  constexpr unsigned kNumbers = 0x10000;
  thread_local std::mt19937 random(std::random_device{}());

  const std::u16string stem = TempFolder().append(CutText(prefix, kPrefixLength));
  const unsigned first = random() % kNumbers;
  for (unsigned i = 0; i < kNumbers; ++i) {
    std::u16string path = stem + Utf8ToWide(fmt::format("{:X}", (first + i) % kNumbers));
    if (CreateNewFile(path.append(extension), bytes)) return path;
    if (GetLastError() != kFileExists) break;
  }
  return {};
}

}  // namespace ravelo
