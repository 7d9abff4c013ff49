// The sizes of pictures, as their headers give them.
#include <leptonica/allheaders.h>

#include <string>

#include "companions/pellix/common/pictures.h"
#include "tests/support/programs.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using pellix::PictureHeader;
using pellix::ReadPictureHeader;

std::string Little(uint64_t number, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(i < 8 ? number >> (8 * i) : 0);
  return bytes;
}

std::string Big(uint64_t number, int size) {
  std::string bytes = Little(number, size);
  return {bytes.rbegin(), bytes.rend()};
}

class Pictures : public Sandbox {};

// What Leptonica reads by decoding, these read from the headers alone.
TEST_F(Pictures, HeadersGiveTheSizeOfEveryFormat) {
  const struct {
    const char* name;
    int format;
  } files[] = {{"a.png", IFF_PNG},  {"a.jpg", IFF_JFIF_JPEG}, {"a.gif", IFF_GIF},
               {"a.tif", IFF_TIFF}, {"a.bmp", IFF_BMP},       {"b.bmp", IFF_BMP}};
  RunProgram({"convert", "-size", "37x23", "plasma:", "a.png"});
  for (const auto& [name, format] : files) {
    SCOPED_TRACE(name);
    const std::string prefix = name[0] == 'b' ? "bmp2:" : "";
    ASSERT_EQ(RunProgram({"convert", "a.png", prefix + name}).status, 0);
    const std::string bytes = Read(name);
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->format, format);
    EXPECT_EQ(header->width, 37);
    EXPECT_EQ(header->height, 23);
    EXPECT_EQ(header->pixels(), 37 * 23);
    int bits = 0, samples = 0;
    const auto* data = reinterpret_cast<const l_uint8*>(bytes.data());
    pixReadHeaderMem(data, bytes.size(), nullptr, nullptr, nullptr, &bits, &samples, nullptr);
    if (format == IFF_JFIF_JPEG) {
      EXPECT_EQ(header->samples_per_pixel, samples);
    }
    if (format != IFF_BMP) {
      EXPECT_EQ(header->bits_per_sample, bits);
    }
  }
}

// A small file that claims huge pictures, or many of them, costs its bytes and no more.
TEST_F(Pictures, WhatDecodingWouldMakeIsCountedFromClaims) {
  std::string gif = "GIF89a" + Little(16384, 2) + Little(16384, 2) + std::string(3, '\0');
  for (int frame = 0; frame < 30; ++frame) {
    gif += "!\xF9" + std::string("\x04\0\0\0\0\0", 6);
    gif += "," + Little(0, 4) + Little(16384, 2) + Little(16384, 2) + std::string("\0\2\1x\0", 5);
  }
  const std::string ihdr = Big(13, 4) + "IHDR" + Big(1000, 4) + Big(1000, 4) + "\x08\x06" +
                           std::string(3, '\0') + Big(0, 4);
  const std::string png = "\x89PNG\r\n\x1A\n" + ihdr + Big(8, 4) + "acTL" + Big(500, 4) +
                          Big(0, 4) + Big(0, 4) + Big(0, 4) + "IDAT";
  const std::string big_tiff = "MM" + Big(43, 2) + Big(8, 2) + Big(0, 2) + Big(16, 8) + Big(2, 8) +
                               Big(256, 2) + Big(16, 2) + Big(1, 8) + Big(3'000'000'000, 8) +
                               Big(257, 2) + Big(4, 2) + Big(1, 8) + Big(70'000, 4) + Big(0, 4);
  const std::string webp = "RIFF" + Little(0, 4) + "WEBPVP8X" + Little(10, 4) + "\x12" +
                           std::string(3, '\0') + Little(99, 3) + Little(49, 3) + "ANMF" +
                           Little(16, 4) + Little(0, 6) + Little(99, 3) + Little(49, 3) +
                           Little(0, 4) + "ANMF" + Little(16, 4) + Little(0, 6) + Little(9, 3) +
                           Little(9, 3) + Little(0, 4);
  const std::string top_down_bmp = "BM" + Little(0, 12) + Little(40, 4) + Little(300, 4) +
                                   Little(-200, 4) + Little(1, 2) + Little(24, 2);
  const std::string jpeg = "\xFF\xD8\xFF\xE0" + Big(4, 2) + "xy" + "stray\xFF\xFF\xC2" +
                           Big(11, 2) + "\x0C" + Big(4000, 2) + Big(6000, 2) + "\x01";
  const struct {
    const std::string& bytes;
    int64_t width, height, frames, pixels;
  } claims[] = {
      {gif, 16384, 16384, 30, 30LL << 28},
      {png, 1000, 1000, 500, 500'000'000},
      {big_tiff, 3'000'000'000, 70'000, 1, 210'000'000'000'000},
      {webp, 100, 50, 2, 100 * 50 + 10 * 10},
      {top_down_bmp, 300, 200, 1, 300 * 200},
      {jpeg, 6000, 4000, 1, 24'000'000},
  };
  for (const auto& [bytes, width, height, frames, pixels] : claims) {
    SCOPED_TRACE(bytes.substr(0, 4));
    const std::optional<PictureHeader> header = ReadPictureHeader(bytes);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width, width);
    EXPECT_EQ(header->height, height);
    EXPECT_EQ(header->frames, frames);
    EXPECT_EQ(header->pixels(), pixels);
  }
  EXPECT_EQ(ReadPictureHeader(jpeg)->bits_per_sample, 12);
}

TEST_F(Pictures, AHeaderWithoutASoundSizeGivesNone) {
  const std::string empty_gif = "GIF89a" + Little(10, 2) + Little(10, 2) + std::string(3, '\0');
  for (const std::string& bytes : {
           std::string("\x89PNG\r\n\x1A\n", 8) + Big(13, 4) + "IHDR" + Big(0, 4) + Big(5, 4),
           empty_gif + ";",
           empty_gif + "," + Little(0, 4),
           std::string("\xFF\xD8\xFF\xDA", 4) + Big(2, 2) + "\xFF\xC0",
           std::string("II*\0", 4) + Little(5000, 4),
           // A count so large that its values would overflow any length.
           std::string("II+\0", 4) + Little(8, 4) + Little(16, 8) + Little(1, 8) + Little(256, 2) +
               Little(16, 2) + Little(0xC000'0000'0000'0000, 8) + Little(1, 8),
           "BM" + Little(0, 12) + Little(40, 4) + Little(0, 4) + Little(10, 4),
           std::string("RIFF\0\0\0\0WEBPVP8 ", 16),
           std::string("%PDF-1.7"),
       }) {
    EXPECT_FALSE(ReadPictureHeader(bytes)) << bytes;
  }
}

}  // namespace
}  // namespace ravelo::test
