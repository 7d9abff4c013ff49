// ZIP archives, as office documents and XPS packages are made of.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ravelo::test {

// An entry whose data are already deflated, and what it states of them.
struct DeflatedEntry {
  std::string name;
  std::string deflated;
  size_t size = 0;
  uint32_t crc = 0;
};

std::string ZipOf(const std::vector<DeflatedEntry>& entries);

// Each file deflated, with its true size and checksum.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& files);

// An entry of that many zeros, made in little time and memory.
DeflatedEntry ZerosEntry(std::string name, size_t size);

}  // namespace ravelo::test
