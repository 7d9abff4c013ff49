/*
 * Checks how pictures become PDF pages, from two functions judged alone, for a page's size and a
 * row's class, up to whole conversions. RowOf and TgaOf make pictures from a formula, and the
 * fixture turns them into out.pdf. The tests then look at that file's raw bytes, at its source as
 * PdfSource gives it, or at a rendered page. Conversions share that one name, so a check on it
 * speaks of the latest conversion and has to come before the next.
 */
#include <fmt/format.h>

#include <functional>

#include "pdf/image/page_size.h"
#include "pdf/image/row_class.h"
#include "ravelo/settings.h"
#include "tests/image/samples.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using PageWriter = ImageTest;

// The unsigned factor lets the product wrap at 32 bits, which is defined, and the shift keeps the
// top byte. Samples thus lie in 0 to 255 and repeat on each run: 0, 158, 120 and 143 for x from 0
// to 3.
int Noise(int x) { return 2654435761u * x * x >> 24; }

std::string RowOf(int width, const std::function<int(int)>& sample) {
  std::string row;
  for (int x = 0; x < width; ++x) row += static_cast<char>(sample(x));
  return row;
}

// A TGA file of 8 bits whose rows are all alike; gray unless it has a palette.
std::string TgaOf(const std::string& row, int height, const std::string& grays = "") {
  const bool mapped = !grays.empty();
  // Width and palette length take two bytes each, so a row may hold at most 65535 samples.
  std::string file = Bytes({0, mapped, mapped ? 1 : 3, 0, 0}) + Little(grays.size(), 2) +
                     Bytes({24, 0, 0, 0, 0}) + Little(row.size(), 2) + Little(height, 2) +
                     Bytes({8, 0});
  // Blue, green and red of an entry are the same byte, which keeps the palette gray.
  for (const char gray : grays) file.append(3, gray);
  for (int y = 0; y < height; ++y) file += row;
  return file;
}

TEST(ImagePageSize, FollowsTheResolutionWithinWhatAPageMayBe) {
  using enum ResolutionUnit;
  // The third number of a size is the unit its sides are counted in. 1000 pixels at 300 and 96 per
  // inch give 1000 * 72 / 300 = 240 and 1000 * 72 / 96 = 750. 20000 points exceed 14400, so a unit
  // of 2 makes them 10000. One by 1000 pixels at 300 per inch would be 0.24 by 240, and both sides
  // grow alike to 3 by 3000.
  const struct {
    uint32_t width, height;
    Resolution resolution;
    ImagePageSize size;
  } cases[] = {
      {1000, 1000, {kInch, 300, 96}, {240, 750}},
      {1000, 1000, {kNone, 1, 1}, {750, 750}},
      {1000, 500, {kMetre, 11811, 11811}, {240, 120}},
      {1, 1000, {kInch, 300, 300}, {3, 3000}},
      {1, 1, {kInch, 300, 300}, {3, 3}},
      {14400, 100, {kInch, 72, 72}, {14400, 100}},
      {20000, 100, {kInch, 72, 72}, {10000, 50, 2}},
      {20000, 101, {kInch, 72, 72}, {10000, 51, 2}},
      // A unit rounds each side, and leaves none below three units.
      {16000, 4, {kMetre, 39, 39}, {14357, 4, 81}},
      {16000, 2, {kMetre, 39, 39}, {14357, 3, 81}},
      {20000, 1, {kInch, 72, 72}, {10000, 3, 2}},
      {14401, 1000, {kInch, 72, 72}, {7201, 500, 2}},
      {1, 100000, {kInch, 300, 300}, {3, 14286, 21}},
  };
  for (const auto& [width, height, resolution, size] : cases) {
    EXPECT_EQ(ComputeImagePageSize(width, height, resolution), size) << width << "x" << height;
  }
  // 2^28 metres are about 7.6e11 points, more than 32 bits hold, and the width must still end
  // within the limit.
  EXPECT_LE(ComputeImagePageSize(1 << 28, 1, {kMetre, 1, 10'000'000}).width, 14400);
}

TEST(RowClass, TellsDrawingsFromPhotographs) {
  using enum RowClass;
  // Nine samples of noise are too few to judge, twenty are enough. 43 equal samples out of 200
  // make a row flat though noise follows them.
  const struct {
    size_t width;
    std::function<int(int)> sample;
    RowClass kind;
  } cases[] = {
      {9, Noise, kUnknown},
      {200, [](int x) { return x % 9; }, kFlat},
      {200, [](int x) { return x < 43 ? 0 : Noise(x); }, kFlat},
      {200, [](int x) { return x % 7 ? 255 : x; }, kMostlyFlat},
      {200, [](int x) { return x; }, kSmooth},
      {200, [](int x) { return x / 10 * 8; }, kSmooth},
      {200, [](int x) { return x / 2; }, kPhotograph},
      {200, Noise, kPhotograph},
      {20, Noise, kPhotograph},
  };
  // The loop variable has to be a reference into the array, as a failure prints its distance from
  // the start as the case's index.
  for (const auto& test : cases) {
    const std::string row = RowOf(test.width, test.sample);
    EXPECT_EQ(ClassifyImageRow(reinterpret_cast<const uint8_t*>(row.data()), test.width, 8),
              test.kind)
        << &test - cases;
  }
}

TEST_F(PageWriter, UsesJpegOnlyWhereItDoesNoHarm) {
  // Holds the compression that the converter records against the filter named in the file. The
  // check inside is an EXPECT because ASSERT returns nothing and cannot stand in a lambda that
  // returns a value.
  const auto is_jpeg = [&](const std::string& file, uint32_t wish = kImageCompressionAuto) {
    EXPECT_TRUE(ConvertBytes(file, wish));
    const bool jpeg = Read("out.pdf").find("/DCTDecode") != std::string::npos;
    EXPECT_EQ(converter_->compression == kImageCompressionJpeg, jpeg);
    return jpeg;
  };
  const std::string photo = RowOf(200, Noise);
  const std::string smooth = RowOf(200, std::identity());
  EXPECT_TRUE(is_jpeg(TgaOf(photo, 10)));
  EXPECT_FALSE(is_jpeg(TgaOf(photo, 10), kImageCompressionFlate));
  EXPECT_FALSE(is_jpeg(TgaOf(photo, 10), kImageCompressionJpeg));
  // A palette keeps even noise out of JPEG. The exclusive or gives each of the 256 indices a
  // different gray, none equal to its index.
  EXPECT_FALSE(is_jpeg(TgaOf(photo, 10, RowOf(256, [](int i) { return i ^ 0x55; }))));
  EXPECT_FALSE(is_jpeg(TgaOf(RowOf(65535, Noise), 1)));
  // 200 rows of 200 are 40000 pixels and stay out of JPEG; one row more, 40200, lets the smooth
  // picture in.
  EXPECT_FALSE(is_jpeg(TgaOf(smooth, 200)));
  EXPECT_TRUE(is_jpeg(TgaOf(smooth, 201)));
  // Shows samples at one and five sixths of the width, where the ramp holds 200 / 6 = 33 and 5 *
  // 200 / 6 = 166.
  EXPECT_TRUE(Shows({{33, 33, 33}, {166, 166, 166}, {33, 33, 33}, {166, 166, 166}}));

  WriteQuarterPictures();
  // The png32 prefix writes an alpha channel, but the quarters are opaque, so the PDF needs no
  // mask for it.
  Make("convert colors.ppm png32:a.png");
  EXPECT_FALSE(is_jpeg(Read("a.png")));
  EXPECT_TRUE(is_jpeg(Read("a.png"), kImageCompressionJpeg));
  EXPECT_TRUE(Shows(kColors));
  EXPECT_THAT(Read("out.pdf"), Not(HasSubstr("/SMask")));
}

TEST_F(PageWriter, EmbedsJpegAndJpeg2000AsTheyAre) {
  WriteQuarterPictures();
  const struct {
    std::string options, name, colors;
  } cases[] = {
      {"", "a.jpg", "/DeviceRGB"},
      {"-colorspace gray", "a.jpg", "/DeviceGray"},
      {"-colorspace cmyk", "a.jpg", "/DeviceCMYK /Decode [ 1 0 1 0 1 0 1 0 ]"},
      {"", "a.jp2", ""},
      {"", "a.j2k", "/DeviceRGB"},
      {"-transparent red", "a.j2k", ""},
  };
  for (const auto& [options, name, colors] : cases) {
    const std::string command = fmt::format("convert colors.ppm {} {}", options, name);
    SCOPED_TRACE(command);
    Make(command);
    // Flate is asked for, yet the source's bytes must appear whole in the PDF. ASSERT keeps a
    // failed conversion from being judged by the previous case's out.pdf.
    ASSERT_TRUE(Convert(name, kImageCompressionFlate));
    EXPECT_THAT(Read("out.pdf"), HasSubstr(Read(name)));
    // With empty colors the search is for the bare key, which must then be absent; otherwise the
    // key must be there with that value.
    EXPECT_EQ(PdfSource("out.pdf").find("/ColorSpace " + colors) == std::string::npos,
              colors.empty());
  }
}

TEST_F(PageWriter, WritesAUserUnitFromPdf16On) {
  const std::string wide = TgaOf(std::string(20000, '\0'), 100);
  // At 96 pixels per inch this is 15000 by 75 points, and a unit of 2 makes it 7500 by 37.5,
  // rounded to 38. The sides are halved even where the version has no key for the unit.
  ASSERT_TRUE(ConvertBytes(wide));
  EXPECT_THAT(PdfSource("out.pdf"),
              AllOf(HasSubstr("q 7500 0 0 38 0 0 cm /Image0 Do Q"), Not(HasSubstr("/UserUnit"))));
  SetImagePdfVersion(converter_.get(), kPdf16);
  ASSERT_TRUE(ConvertBytes(wide));
  EXPECT_THAT(PdfSource("out.pdf"), HasSubstr("/UserUnit 2"));
}

// A file of many small frames costs a page and a picture for each, not a palette and a content too.
TEST_F(PageWriter, PagesAlikeShareTheirPaletteAndContent) {
  constexpr int kFrames = 30;
  const std::string frame = Bytes({0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 1, 0});
  std::string gif = "GIF89a" + Bytes({1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF});
  // The frames are equal byte for byte, so their pages have the same palette and the same content
  // to share.
  for (int i = 0; i < kFrames; ++i) gif += frame;
  ASSERT_TRUE(ConvertBytes(gif + ";"));
  EXPECT_EQ(PageCount("out.pdf"), kFrames);
  const std::string source = PdfSource("out.pdf");
  const auto count = [&](const std::string& text) {
    int found = 0;
    for (size_t at = source.find(text); at != std::string::npos; at = source.find(text, at + 1)) {
      ++found;
    }
    return found;
  };
  EXPECT_EQ(count("/Image0 Do"), 1);
  EXPECT_EQ(count("/Indexed /DeviceRGB 255"), kFrames);
  const size_t first_lookup = source.find("/DeviceRGB 255 ");
  // substr throws when it starts past the end, so a missing palette has to stop the test here.
  ASSERT_NE(first_lookup, std::string::npos);
  // Each picture names its own colour space, but the text up to the bracket, lookup included, must
  // be the same in all thirty.
  const std::string lookup =
      source.substr(first_lookup, source.find(']', first_lookup) - first_lookup);
  EXPECT_EQ(count(lookup), kFrames) << lookup;
  // The last page must still draw through what it shares with the first.
  EXPECT_EQ(Render("out.pdf", kFrames).At(0, 0), (Color{0, 0, 0}));
}

}  // namespace
}  // namespace ravelo::test
