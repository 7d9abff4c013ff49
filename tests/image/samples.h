// Image files for tests, made by other programs or byte by byte.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "pdf/image/image_converter.h"
#include "tests/support/hosted.h"
#include "tests/support/judges.h"

namespace ravelo::test {

constexpr Color kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};
constexpr Color kBlack{0, 0, 0}, kWhite{255, 255, 255};

// Top left, top right, bottom left, bottom right.
using Quarters = std::vector<Color>;

// Runs a command line whose words are separated by blanks.
void Make(const std::string& command);

// Writes "colors.ppm", 66 by 32 pixels in the quarters of kColors, and "mono.pbm" in those of
// kMono.
void WriteQuarterPictures();
inline const Quarters kColors{kRed, kGreen, kBlue, kWhite};
inline const Quarters kMono{kBlack, kWhite, kWhite, kWhite};

::testing::AssertionResult Shows(const Quarters& quarters, int page = 1, int tolerance = 24);

std::string Bytes(std::initializer_list<int> bytes);
std::string Little(uint32_t number, int size);
std::string Big(uint32_t number, int size);
std::string Patched(std::string bytes, size_t offset, const std::string& patch);

// One strip; by default of a single black pixel. The tags each hold one number.
struct TiffPage {
  std::map<uint16_t, uint32_t> tags;
  std::string strip = std::string(1, '\0');
};
std::string TiffOf(const std::vector<TiffPage>& pages, uint32_t after_last = 0);

// The marker put in after a JPEG's first two bytes, and the JFIF marker taken out.
std::string WithExif(const std::string& jpeg, int unit, uint32_t density, int orientation);

// Drawings of 200 by 100 units whose top left quarter is red.
std::string RedCornerWmf();
std::string RedCornerEmf();

// Converts into "out.pdf".
class ImageTest : public Hosted {
 protected:
  ::testing::AssertionResult Convert(const std::string& path, uint32_t compression = 0);
  ::testing::AssertionResult ConvertBytes(const std::string& bytes, uint32_t compression = 0);

  ImageConverterGuard converter_{CreateImageConverter()};
};

}  // namespace ravelo::test
