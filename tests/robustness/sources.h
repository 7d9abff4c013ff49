#pragma once

#include <string>

namespace ravelo::test {

// A bitmap of one red pixel.
inline std::string TinyBitmap() {
  using namespace std::string_literals;
  return "BM\x1E\0\0\0\0\0\0\0\x1A\0\0\0"
         "\x0C\0\0\0\1\0\1\0\1\0\x18\0"
         "\0\0\xFF\0"s;
}

}  // namespace ravelo::test
