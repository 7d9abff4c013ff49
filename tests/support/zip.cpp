#include "tests/support/zip.h"

#include <fmt/core.h>
#include <zlib.h>

#include <memory>

namespace ravelo::test {
namespace {

std::string LittleEndian(size_t value, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i, value >>= 8) bytes += static_cast<char>(value);
  return bytes;
}

// Raw data, for the entries of an archive.
class Deflater {
 public:
  Deflater() {
    deflateInit2(&stream_, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, MAX_MEM_LEVEL,
                 Z_DEFAULT_STRATEGY);
  }
  ~Deflater() { deflateEnd(&stream_); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  // With Z_FULL_FLUSH, what comes out stands alone and may be repeated.
  std::string Deflate(const std::string& data, int flush) {
    std::string deflated(deflateBound(&stream_, data.size()) + kFlushRoom, '\0');
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream_.avail_in = data.size();
    stream_.next_out = reinterpret_cast<Bytef*>(deflated.data());
    stream_.avail_out = deflated.size();
    deflate(&stream_, flush);
    deflated.resize(deflated.size() - stream_.avail_out);
    return deflated;
  }

 private:
  static constexpr size_t kFlushRoom = 16;
  z_stream stream_{};
};

}  // namespace

std::string ZipOf(const std::vector<DeflatedEntry>& entries) {
  constexpr int kDeflate = 8;
  std::string body;
  std::string directory;
  for (const DeflatedEntry& entry : entries) {
    const std::string description =
        LittleEndian(20, 4) + LittleEndian(kDeflate, 2) + LittleEndian(0, 4) +
        LittleEndian(entry.crc, 4) + LittleEndian(entry.deflated.size(), 4) +
        LittleEndian(entry.size, 4) + LittleEndian(entry.name.size(), 4);
    directory += fmt::format("PK\1\2{}{}{}{}{}", LittleEndian(20, 2), description,
                             LittleEndian(0, 10), LittleEndian(body.size(), 4), entry.name);
    body += fmt::format("PK\3\4{}{}{}", description, entry.name, entry.deflated);
  }
  return body + directory + "PK\5\6" + LittleEndian(0, 4) + LittleEndian(entries.size(), 2) +
         LittleEndian(entries.size(), 2) + LittleEndian(directory.size(), 4) +
         LittleEndian(body.size(), 6);
}

std::string Zip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<DeflatedEntry> entries;
  for (const auto& [name, data] : files) {
    entries.push_back({name, Deflater().Deflate(data, Z_FINISH), data.size(),
                       static_cast<uint32_t>(
                           crc32_z(0, reinterpret_cast<const Bytef*>(data.data()), data.size()))});
  }
  return ZipOf(entries);
}

DeflatedEntry ZerosEntry(std::string name, size_t size) {
  constexpr size_t kPiece = 1 << 20;
  const std::string zeros(kPiece, '\0');
  Deflater deflater;
  const std::string piece = deflater.Deflate(zeros, Z_FULL_FLUSH);
  DeflatedEntry entry{std::move(name), {}, size, 0};
  for (size_t i = 0; i < size / kPiece; ++i) {
    entry.deflated += piece;
    entry.crc = crc32_z(entry.crc, reinterpret_cast<const Bytef*>(zeros.data()), kPiece);
  }
  entry.deflated += deflater.Deflate(zeros.substr(0, size % kPiece), Z_FINISH);
  entry.crc = crc32_z(entry.crc, reinterpret_cast<const Bytef*>(zeros.data()), size % kPiece);
  return entry;
}

}  // namespace ravelo::test
