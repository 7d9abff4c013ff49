/*
 * Builds input files for the image tests and converts them. Some come from ImageMagick's commands
 * through Make, others are put together in memory, where Bytes, Little and Big supply the pieces
 * for TIFF, Exif, WMF and EMF. The fixture's conversions write out.pdf, and Shows renders that
 * file, so it has to follow a conversion. Paths are relative and land in the current folder.
 */
#include "tests/image/samples.h"

#include <algorithm>
#include <iterator>
#include <sstream>

#include "platform/last_error.h"
#include "tests/support/programs.h"

namespace ravelo::test {
namespace {

std::string Numbers(std::initializer_list<int> numbers, int size) {
  std::string bytes;
  for (const int number : numbers) bytes += Little(number, size);
  return bytes;
}

}  // namespace

void Make(const std::string& command) {
  // The words are split at blanks alone, so quotes would not group them.
  std::istringstream words(command);
  const Outcome outcome = RunProgram({std::istream_iterator<std::string>(words), {}});
  EXPECT_EQ(outcome.status, 0) << command << ": " << outcome;
}

void WriteQuarterPictures() {
  std::string pixels;
  for (const Color& color : kColors) pixels += Bytes({color.red, color.green, color.blue});
  Write("colors.ppm", "P6 2 2 255\n" + pixels);
  Write("mono.pbm", "P1 2 2\n1 0 0 0\n");
  // Sampling repeats pixels without blending, so the quarters keep sharp edges and pure colours.
  // The exclamation mark drops the aspect ratio, as 2 by 2 would otherwise not become 66 by 32.
  Make("mogrify -sample 66x32! colors.ppm mono.pbm");
}

::testing::AssertionResult Shows(const Quarters& quarters, int page, int tolerance) {
  const Picture picture = Render("out.pdf", page, 288);
  for (int i = 0; i < 4; ++i) {
    // The factors are 1 or 5, so the four points lie a sixth in from the edges, far from where the
    // quarters meet.
    const Color seen =
        picture.At(picture.width * (1 + i % 2 * 4) / 6, picture.height * (1 + i / 2 * 4) / 6);
    if (!IsNear(seen, quarters[i], tolerance)) {
      return ::testing::AssertionFailure()
             << "quarter " << i << ": " << seen << ", not " << quarters[i];
    }
  }
  return ::testing::AssertionSuccess();
}

// Taking a range rather than a C string keeps zero bytes.
std::string Bytes(std::initializer_list<int> bytes) { return {bytes.begin(), bytes.end()}; }

// Bytes beyond the size are dropped: 300 in two bytes is 2C 01. The size may be 4 at most, since a
// shift by 32 is undefined.
std::string Little(uint32_t number, int size) {
  std::string bytes;
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(number >> 8 * i);
  return bytes;
}

std::string Big(uint32_t number, int size) {
  std::string bytes = Little(number, size);
  std::ranges::reverse(bytes);
  return bytes;
}

// Overwrites without moving what follows, as long as the patch ends within the bytes. An offset
// past their end throws.
std::string Patched(std::string bytes, size_t offset, const std::string& patch) {
  return bytes.replace(offset, patch.size(), patch);
}

std::string TiffOf(const std::vector<TiffPage>& pages, uint32_t after_last) {
  std::string file = Bytes({'I', 'I', 42, 0}) + Little(8, 4);
  for (const TiffPage& page : pages) {
    auto tags = page.tags;
    // insert leaves a tag alone that the page has set itself, so a page can override these
    // defaults, except for 273, which is set below. The map also keeps the tags in the ascending
    // order TIFF asks for.
    tags.insert({{256, 1}, {257, 1}, {258, 8}, {262, 1}, {273, 0}, {279, page.strip.size()}});
    // The strip follows its directory: a count of 2 bytes, 12 for each tag and 4 for the next
    // offset. A first page with the six defaults starts at 8, so its strip is at 8 + 2 + 72 + 4 =
    // 86. All tags must be in the map by now.
    tags[273] = file.size() + 2 + 12 * tags.size() + 4;
    file += Little(tags.size(), 2);
    for (const auto& [tag, value] : tags) {
      file += Little(tag, 2) + Little(4, 2) + Little(1, 4) + Little(value, 4);
    }
    // Pages are told apart by address, as two may be equal. Zero ends the chain, while 8 would
    // lead back to the first page.
    file += Little(&page == &pages.back() ? after_last : tags[273] + page.strip.size(), 4);
    file += page.strip;
  }
  return file;
}

std::string WithExif(const std::string& jpeg, int unit, uint32_t density, int orientation) {
  const auto entry = [](int tag, int type, int value) {
    return Little(tag, 2) + Little(type, 2) + Little(1, 4) + Little(value, 4);
  };
  // Offsets count from the "II", not from "Exif": 8 bytes of header, 2 of count, 4 entries of 12
  // and 4 for the next offset make 62. Both densities share the fraction there, 2 * density over
  // 2.
  constexpr int kShort = 3, kRational = 5, kDensityOffset = 62, kEndOfJfif = 20;
  const std::string exif = Bytes({'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0}) + Little(8, 4) +
                           Little(4, 2) + entry(274, kShort, orientation) +
                           entry(282, kRational, kDensityOffset) +
                           entry(283, kRational, kDensityOffset) + entry(296, kShort, unit) +
                           Little(0, 4) + Little(2 * density, 4) + Little(2, 4);
  // The length counts its own two bytes: 76 bytes of Exif give 78. The JPEG must begin with a JFIF
  // segment that ends at byte 20.
  return "\xFF\xD8\xFF\xE1" + Big(exif.size() + 2, 2) + exif + jpeg.substr(kEndOfJfif);
}

std::string RedCornerWmf() {
  const auto words = [](std::initializer_list<int> values) { return Numbers(values, 2); };
  // Sizes count 16-bit words. The header's 40 is the sum of all records and its 7 the largest, so
  // both change with the records. Heights come before widths.
  return words({1, 9, 0x300, 40, 0, 1, 7, 0, 0}) +  // The header.
         words({5, 0, 0x20B, 0, 0}) +               // The window's origin,
         words({5, 0, 0x20C, 100, 200}) +           // and its extent.
         words({7, 0, 0x2FC, 0, 0xFF, 0, 0}) +      // A red brush,
         words({4, 0, 0x12D, 0}) +                  // selected.
         words({7, 0, 0x41B, 50, 100, 0, 0}) +      // A rectangle.
         words({3, 0, 0});
}

std::string RedCornerEmf() {
  const auto words = [](std::initializer_list<int> values) { return Numbers(values, 4); };
  // Here sizes count bytes: 88 + 24 + 12 + 24 + 20 = 168, in 5 records, as the header says. Widths
  // come first.
  return words({1,       88,  0, 0, 199, 99, 0, 0,   20000, 10000, 0x464D4520,
                0x10000, 168, 5, 2, 0,   0,  0, 200, 100,   200,   100}) +  // The header.
         words({39, 24, 1, 0, 0xFF, 0}) +                                   // A red brush,
         words({37, 12, 1}) +                                               // selected.
         words({43, 24, 0, 0, 100, 50}) +                                   // A rectangle.
         words({14, 20, 0, 0, 20});
}

::testing::AssertionResult ImageTest::Convert(const std::string& path, uint32_t compression) {
  // Set on each call, because the converter lives on and would keep the wish of the conversion
  // before.
  SetImageCompression(converter_.get(), compression);
  if (ConvertImage(converter_.get(), Wide(path).c_str(), nullptr, Wide("out.pdf").c_str())) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << std::hex << GetLastError() << " " << LastError().detail;
}

::testing::AssertionResult ImageTest::ConvertBytes(const std::string& bytes, uint32_t compression) {
  // The name has no extension, so only the bytes can tell what kind of image it is.
  Write("image", bytes);
  return Convert("image", compression);
}

}  // namespace ravelo::test
