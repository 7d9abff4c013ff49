// The running number of the macro %B#digits#start#style#increment#"prefix"#"suffix"%.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace ravelo {

// Any other style shows no number.
enum BatesStyle { kDecimal, kLowerRoman, kUpperRoman, kLowerLetters, kUpperLetters };

struct BatesFormat {
  int32_t digits = 6;
  int32_t start = 1;
  int32_t style = kDecimal;
  int32_t increment = 1;
  std::u16string prefix;
  std::u16string suffix;
};

// From all that stands between the percent signs. Options that are left out keep their defaults,
// and one that is no number is 0.
BatesFormat ParseBatesOptions(std::u16string_view macro_text);

// The number of the page that is stamped after `index` others.
std::u16string FormatBatesNumber(const BatesFormat& format, int32_t index);

}  // namespace ravelo
