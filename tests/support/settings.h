#pragma once

#include <string>

#include "tests/support/sandbox.h"

namespace ravelo::test {

// Writes "sets.ini" with one set of these keys, a line each, for the command's `--sets`.
inline void WriteSet(const std::string& keys) {
  Write("sets.ini", "[General]\nCount=1\n[Control 1]\nTitle=Test\n" + keys + "\n");
}

// Writes a list file with one item of these keys.
inline void WriteList(const std::string& path, const std::string& keys) {
  Write(path, "[General]\nCount=1\n[Control 1]\nTitle=Item\n" + keys + "\n");
}

}  // namespace ravelo::test
