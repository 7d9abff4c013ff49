// Each format, judged by what a viewer shows of the PDF.
#include <fmt/format.h>

#include "tests/image/samples.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class Formats : public ImageTest {
 protected:
  Formats() { WriteQuarterPictures(); }

  // Each recipe is ImageMagick's options and the file to write.
  void ExpectAllShow(const std::string& input, const Quarters& quarters,
                     std::initializer_list<std::string> recipes, int tolerance = 24) {
    for (const std::string& recipe : recipes) {
      SCOPED_TRACE(recipe);
      Make(fmt::format("convert {} {}", input, recipe));
      // The file name starts after the last space or colon, so "-type palette bmp3:a.bmp" gives
      // a.bmp. A recipe with neither is the name itself, since npos + 1 is 0.
      ASSERT_TRUE(Convert(recipe.substr(recipe.find_last_of(" :") + 1)));
      EXPECT_TRUE(Shows(quarters, 1, tolerance));
    }
  }
};

TEST_F(Formats, Bmp) {
  ExpectAllShow(
      "colors.ppm", kColors,
      {"-type truecolor a.bmp", "-type palette bmp3:a.bmp", "-type palette bmp2:a.bmp",
       "-type palette -compress rle a.bmp", "-type truecolor -define bmp:subtype=RGB565 a.bmp"});
  ExpectAllShow("mono.pbm", kMono, {"a.bmp"});
}

struct Bmp {
  // The defaults describe an uncompressed 2 by 2 image of 32-bit pixels, one for each quarter, so
  // a test names only what it changes.
  int width = 2, height = 2, bits = 32, compression = 0, header_size = 40;
  std::string masks, palette, pixels;

  std::string File() const {
    std::string header = Little(header_size, 4) + Little(width, 4) + Little(height, 4) +
                         Little(1, 2) + Little(bits, 2) + Little(compression, 4);
    // The fields above take 20 bytes, and the rest up to 40 becomes zero, including the count of
    // palette colours. The masks then start at 40.
    header.resize(40);
    header += masks;
    // Cuts or pads to the stated size: 16 drops even the compression field, while 108 adds zeros
    // where masks would be.
    header.resize(header_size);
    header += palette;
    // The file size is given as 1, so a decoder can't go by it. The pixel offset is real: 14 bytes
    // of file header, the header and the palette, or 14 + 40 + 12 = 66 with three colours.
    return "BM" + Little(1, 4) + Little(0, 4) + Little(14 + header.size(), 4) + header + pixels;
  }
};

TEST_F(Formats, BmpOfAnyRowOrderAndHeaderIsOpaqueWithoutARealAlpha) {
  // Pixels are blue, green, red and a fourth byte, so this row is red and green. The 9 in the
  // fourth byte must not pass for an alpha value.
  const std::string top = Bytes({0, 0, 255, 0, 0, 255, 0, 9});
  const std::string bottom = Bytes({255, 0, 0, 0, 255, 255, 255, 0});
  // The alpha mask covers only the top four bits. The 9 lies below it, so all four pixels have an
  // alpha of 0 and would vanish if the mask were taken at its word.
  const std::string unused_alpha =
      Little(0xFF0000, 4) + Little(0xFF00, 4) + Little(0xFF, 4) + Little(0xF0000000, 4);
  // A positive height stores the bottom row first and a negative one the top row first, which is
  // why the pixels change places.
  const Bmp files[] = {
      {.header_size = 16, .pixels = bottom + top},
      {.header_size = 64, .pixels = bottom + top},
      {.height = -2, .pixels = top + bottom},
      {.height = -2, .header_size = 108, .pixels = top + bottom},
      {.compression = 3, .header_size = 56, .masks = unused_alpha, .pixels = bottom + top},
  };
  for (const Bmp& bmp : files) {
    SCOPED_TRACE(&bmp - files);
    ASSERT_TRUE(ConvertBytes(bmp.File()));
    EXPECT_TRUE(Shows(kColors));
  }
}

TEST_F(Formats, BmpWithFewBitsRunsAndAShortPalette) {
  // Red, green and blue are entries 0 to 2. Index 3 and the others beyond the palette have to show
  // as black.
  const std::string palette = Little(0xFF0000, 4) + Little(0xFF00, 4) + Little(0xFF, 4);
  const auto runs = [&](int bits, const std::string& codes) {
    return Bmp{6, 2, bits, bits == 8 ? 1 : 2, 40, "", palette, codes};
  };
  // Both top rows step over their first half.
  const Bmp files[] = {
      {.bits = 2, .palette = palette, .pixels = Bytes({0xB0, 0, 0, 0, 0x10})},
      runs(8, Bytes({0, 3, 2, 2, 2, 0, 200, 77, 0, 0, 0, 2, 3, 0, 3, 1, 0, 1})),
      runs(4, Bytes({0, 5, 0x22, 0x2F, 0xF0, 0, 1, 0xF0, 0, 0, 0, 2, 3, 0, 3, 0x11})),
  };
  for (const Bmp& bmp : files) {
    SCOPED_TRACE(bmp.bits);
    ASSERT_TRUE(ConvertBytes(bmp.File()));
    EXPECT_TRUE(Shows({kRed, kGreen, kBlue, kBlack}));
    // Without its last four bytes the top row is incomplete, and that must fail instead of showing
    // black or red.
    EXPECT_FALSE(ConvertBytes(bmp.File().substr(0, bmp.File().size() - 4)));
  }
  // 20000 * 2 * 4 = 160000 bytes, so the pixel data is complete for a very wide image.
  EXPECT_TRUE(ConvertBytes(Bmp{.width = 20000, .pixels = std::string(160000, '\0')}.File()));
}

TEST_F(Formats, Jpeg) {
  ExpectAllShow("colors.ppm", kColors, {"a.jpg", "-interlace plane a.jpg"});
  ExpectAllShow("mono.pbm", kMono, {"a.jpg"});
  // Going through CMYK shifts the colours further than JPEG loss alone, hence the wider tolerance.
  ExpectAllShow("mono.pbm", kMono, {"-colorspace cmyk a.jpg"}, 40);
}

TEST_F(Formats, Jpeg2000) {
  ExpectAllShow("colors.ppm", kColors, {"a.jp2", "a.j2k"});
  ExpectAllShow("mono.pbm", kMono, {"-depth 8 a.j2k"});
  ExpectAllShow("colors.ppm -transparent white", kColors, {"a.jp2"});
}

TEST_F(Formats, Png) {
  ExpectAllShow("colors.ppm", kColors,
                {"-define png:bit-depth=2 png8:a.png", "png24:a.png", "png32:a.png", "png48:a.png",
                 "png64:a.png", "-interlace png png24:a.png"});
  ExpectAllShow("mono.pbm", kMono,
                {"a.png", "-define png:color-type=0 -define png:bit-depth=16 a.png",
                 "-define png:color-type=4 a.png"});
}

TEST_F(Formats, TransparentPixelsShowThePaper) {
  // Red and white are the first and last quarter, so making red transparent leaves paper white in
  // both.
  ExpectAllShow("colors.ppm -transparent red", {kWhite, kGreen, kBlue, kWhite},
                {"png32:a.png", "png8:a.png", "png24:a.png", "png48:a.png", "a.gif",
                 "-type truecoloralpha a.psd", "-type truecoloralpha a.bmp",
                 "-type truecoloralpha -orient top-left a.tga", "-type truecoloralpha a.tif",
                 "-type truecoloralpha -depth 16 a.tif",
                 "-type truecoloralpha -define tiff:alpha=associated a.tif"});
  // With black transparent and the rest already white, nothing but white may remain.
  ExpectAllShow("mono.pbm -transparent black", Quarters(4, kWhite),
                {"-define png:color-type=0 a.png", "-depth 8 -type grayscalealpha a.tif",
                 "-depth 8 -type grayscalealpha a.psd"});
}

TEST_F(Formats, PcxPsdTgaAndWbmp) {
  ExpectAllShow("colors.ppm", kColors,
                {"-type truecolor a.pcx", "-type palette a.pcx", "-type truecolor a.psd",
                 "-type palette a.psd", "-type truecolor -depth 16 -compress rle a.psd",
                 "-type truecolor -orient top-left a.tga",
                 "-type palette -compress rle -orient top-left a.tga"});
  ExpectAllShow("mono.pbm", kMono,
                {"a.wbmp", "-depth 8 a.psd", "-depth 8 -type grayscale -orient top-left a.tga"});
  ExpectAllShow("colors.ppm", kColors, {"-colorspace cmyk a.psd"});
}

TEST_F(Formats, PcxInBitPlanes) {
  const auto pcx = [](int planes, const std::string& palette, const std::string& rows) {
    // The bytes are the signature, version 5, run-length coding and 1 bit per pixel, then the
    // corners 0, 0 and 7, 1, so 8 by 2 pixels. The palette starts at byte 16.
    std::string header = Bytes({10, 5, 1, 1, 0, 0, 0, 0, 7, 0, 1, 0, 0, 0, 0, 0}) + palette;
    header.resize(128);
    // Byte 65 is the number of planes and byte 66 the bytes per row of one plane.
    return Patched(header, 65, Bytes({planes, 1})) + rows;
  };
  // 0x0F is four black and four white pixels. A byte from 0xC0 up would read as a run count, so
  // the 0xFF of the second row is written as a run of one, C1 FF.
  ASSERT_TRUE(ConvertBytes(pcx(1, "", Bytes({0x0F, 0xC1, 0xFF}))));
  EXPECT_TRUE(Shows(kMono));
  // Each row gives its low plane and then its high one. Row one has 0F and 00, so indices 0 and 1,
  // and row two has 0F and FF, so indices 2 and 3.
  ASSERT_TRUE(ConvertBytes(pcx(2, Bytes({255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255}),
                               Bytes({0x0F, 0x00, 0x0F, 0xC1, 0xFF}))));
  EXPECT_TRUE(Shows(kColors));
}

TEST_F(Formats, TgaHasAlphaOnlyWhereItSaysSo) {
  const auto pixel = [](int kind, int bits, int alpha_bits, const std::string& data) {
    // The 18-byte header of a single pixel. Byte 17 holds the number of alpha bits.
    return Bytes({0, 0, kind, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, bits, alpha_bits}) + data;
  };
  // The fourth byte is 0, but the header declares no alpha bits, so the pixel is opaque red.
  ASSERT_TRUE(ConvertBytes(pixel(2, 32, 0, Bytes({0, 0, 255, 0}))));
  EXPECT_TRUE(Shows(Quarters(4, kRed)));
  // Black with an alpha of 128 over white paper gives 255 - 128 = 127.
  ASSERT_TRUE(ConvertBytes(pixel(3, 16, 8, Bytes({0, 128}))));
  EXPECT_TRUE(Shows(Quarters(4, {127, 127, 127})));
  // Patched in from byte 1, this turns the file into a palette image with one 32-bit entry. The
  // data is then that entry, black with an alpha of 128, followed by the pixel's index 0.
  const std::string one_entry = Bytes({1, 1, 0, 0, 1, 0, 32});
  ASSERT_TRUE(ConvertBytes(Patched(pixel(1, 8, 8, Bytes({0, 0, 0, 128, 0})), 1, one_entry)));
  EXPECT_TRUE(Shows(Quarters(4, {127, 127, 127})));
}

TEST_F(Formats, ANarrowWbmpIsNotTakenForTga) {
  // The first three bytes, 0, 0 and 3, could also open a grayscale TGA without a palette. As a
  // WBMP they are the type, the fixed header and a width of 3, with a height of 40 and one byte
  // for each row.
  ASSERT_TRUE(ConvertBytes(Bytes({0, 0, 3, 40}) + std::string(40, 8)));
  EXPECT_THAT(PdfSource("out.pdf"), HasSubstr("/Height 40"));
}

TEST_F(Formats, TgaOfOneBit) {
  // Rows run from the bottom up: 0xC0 gives two white pixels, and 0x40 a black and a white one
  // above them.
  ASSERT_TRUE(
      ConvertBytes(Bytes({0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 0, 1, 0, 0xC0, 0x40})));
  EXPECT_TRUE(Shows(kMono));
}

TEST_F(Formats, PhotoCdAndItsOverview) {
  ExpectAllShow("mono.pbm", kMono, {"-sample 768x512! -type truecolor a.pcd"}, 40);
  EXPECT_THAT(PdfSource("out.pdf"), HasSubstr("/Width 768"));

  std::string overview = "PCD_OPA";
  // The overview's first picture starts at sector 5, sectors being 2048 bytes long.
  overview.resize(5 * 2048);
  // 192 * 192 = 36864 bytes are one picture of 192 by 128: 24576 of brightness and two colour
  // planes of 96 by 64. In a.pcd the same picture starts at sector 4.
  ASSERT_TRUE(ConvertBytes(overview + Read("a.pcd").substr(4 * 2048, 192 * 192)));
  EXPECT_TRUE(Shows(kMono, 1, 40));
  EXPECT_THAT(PdfSource("out.pdf"), HasSubstr("/Width 192"));
}

TEST_F(Formats, MetafilesAreDrawnOnWhite) {
  const Quarters drawn{kRed, kWhite, kWhite, kWhite};
  for (const std::string& metafile : {RedCornerWmf(), RedCornerEmf()}) {
    ASSERT_TRUE(ConvertBytes(metafile));
    EXPECT_TRUE(Shows(drawn));
    EXPECT_THAT(PdfSource("out.pdf"), HasSubstr("/MediaBox [ 0 0 576 576 ]"));
    // A metafile cut short has to fail, even if the records before the cut could be drawn.
    EXPECT_FALSE(ConvertBytes(metafile.substr(0, metafile.size() - 24)));
  }
}

TEST_F(Formats, TiffColoursAndDepths) {
  ExpectAllShow(
      "colors.ppm", kColors,
      {"-type palette a.tif", "-colorspace cmyk a.tif", "-colorspace cmyk -depth 16 a.tif",
       "-type truecolor -depth 12 a.tif", "-type truecolor -depth 16 -define tiff:endian=msb a.tif",
       "-type truecolor -depth 32 -define quantum:format=floating-point -compress zip a.tif",
       "-type truecolor -depth 16 -define quantum:format=floating-point -compress zip a.tif"});
  ExpectAllShow("mono.pbm", kMono, {"-depth 4 a.tif", "-depth 8 a.tif", "-depth 16 a.tif"});
}

TEST_F(Formats, TiffLayoutsAndCompressions) {
  Make("convert colors.ppm -type truecolor colors.tif");
  Make("convert mono.pbm mono.tif");
  const auto expect = [&](const std::string& options, const std::string& file,
                          const Quarters& quarters) {
    SCOPED_TRACE(options);
    Make("tiffcp " + options + " " + file + " a.tif");
    ASSERT_TRUE(Convert("a.tif"));
    EXPECT_TRUE(Shows(quarters));
  };
  // The picture is 66 by 32 pixels, so strips of 5 rows end in one of 2, and tiles of 16 by 48
  // reach past the right and lower edges. The padding must not show.
  for (const char* options :
       {"-c lzw -r 5", "-c zip -t -w 16 -l 48", "-c packbits -p separate", "-c jpeg -r 16", "-8"}) {
    expect(options, "colors.tif", kColors);
  }
  for (const char* options :
       {"-c g3", "-c g3:2d -f lsb2msb", "-c g4 -r 7", "-c g4 -t -w 16 -l 16"}) {
    expect(options, "mono.tif", kMono);
  }

  // In this NeXT coding a 0 byte announces a literal row. Each row is one byte of four 2-bit
  // pixels: 0x0F is black, black, white, white, and 0xFF is all white.
  const TiffPage next{{{256, 4}, {257, 2}, {258, 2}, {259, 32766}}, Bytes({0, 0x0F, 0, 0xFF})};
  // In ThunderScan data the top two bits, when both set, say that a raw 4-bit pixel follows. C0 is
  // thus black and CF white.
  const TiffPage thunder{{{256, 2}, {257, 2}, {258, 4}, {259, 32809}},
                         Bytes({0xC0, 0xCF, 0xCF, 0xCF})};
  ASSERT_TRUE(ConvertBytes(TiffOf({next, thunder})));
  EXPECT_TRUE(Shows(kMono, 1));
  EXPECT_TRUE(Shows(kMono, 2));
}

TEST_F(Formats, TiffGivesItsPagesInOrderWithoutThumbnailsOrLoops) {
  // The gray value tells the pages apart: those that must not appear are 255, and the others are
  // 0, 80 and 160 in order.
  const auto page = [](uint16_t tag, uint32_t kind, int gray) {
    return TiffPage{{{tag, kind}}, Bytes({gray})};
  };
  // Tag 254 holds bits and the older tag 255 a number. Kind 1 of the first and 2 of the second are
  // reduced copies, and kind 4 is a mask. Kind 3 of tag 254 has the page bit beside the reduced
  // one and still counts as a page. The link after the last directory leads back to offset 8, so
  // reading has to notice the loop and stop.
  ASSERT_TRUE(ConvertBytes(TiffOf({page(254, 0, 0), page(254, 1, 255), page(254, 3, 80),
                                   page(255, 2, 255), page(255, 3, 160), page(254, 4, 255)},
                                  /*after_last=*/8)));
  ASSERT_EQ(PageCount("out.pdf"), 3);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Shows(Quarters(4, {80 * i, 80 * i, 80 * i}), i + 1));
}

TEST_F(Formats, GifGivesAPageForEachFrameAtItsOwnSize) {
  Make("convert colors.ppm ( mono.pbm -transparent white ) -size 8x4 xc:blue -interlace gif a.gif");
  ASSERT_TRUE(Convert("a.gif", kImageCompressionJpeg));
  ASSERT_EQ(PageCount("out.pdf"), 3);
  EXPECT_TRUE(Shows(kColors, 1));
  EXPECT_TRUE(Shows(kMono, 2));
  // The third frame is 8 pixels wide, and at 96 per inch that is 8 * 72 / 96 = 6 points.
  EXPECT_EQ(Render("out.pdf", 3).width, 6);
  // JPEG was asked for, but transparency by colour key needs exact colours, which JPEG would blur.
  EXPECT_THAT(PdfSource("out.pdf"), AllOf(HasSubstr("/Mask ["), Not(HasSubstr("DCTDecode"))));

  // The decoder reads a header of any version alike, so no frame is lost to it.
  ASSERT_TRUE(ConvertBytes(Patched(Read("a.gif"), 3, "90a")));
  EXPECT_EQ(PageCount("out.pdf"), 3);
  EXPECT_TRUE(Shows(kMono, 2));
}

TEST_F(Formats, PicturesStandAsTheirOrientationTagSays) {
  // Entry n - 1 is for orientation n, with the quarters given from the top left to the bottom
  // right.
  const Quarters shown[] = {{kRed, kGreen, kBlue, kWhite}, {kGreen, kRed, kWhite, kBlue},
                            {kWhite, kBlue, kGreen, kRed}, {kBlue, kWhite, kRed, kGreen},
                            {kRed, kBlue, kGreen, kWhite}, {kBlue, kRed, kWhite, kGreen},
                            {kWhite, kGreen, kBlue, kRed}, {kGreen, kWhite, kRed, kBlue}};
  Make("convert colors.ppm a.jpg");
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    ASSERT_TRUE(ConvertBytes(WithExif(Read("a.jpg"), 2, 72, orientation)));
    EXPECT_TRUE(Shows(shown[orientation - 1]));
    // At 72 per inch a pixel is a point. Orientations 5 to 8 swap the sides, so the height of 32
    // becomes the width.
    EXPECT_EQ(Render("out.pdf").width, orientation <= 4 ? 66 : 32);
  }
  ExpectAllShow("colors.ppm", shown[2], {"-orient bottom-right a.tif"});
}

TEST_F(Formats, ResolutionSetsThePageSize) {
  const auto width_of = [&](const std::string& bytes) {
    EXPECT_TRUE(ConvertBytes(bytes));
    return Render("out.pdf").width;
  };
  for (const std::string name : {"a.bmp", "a.jpg", "a.png", "a.psd", "a.tif"}) {
    Make("convert colors.ppm -type truecolor -units PixelsPerInch -density 36 " + name);
    // 66 * 72 / 36 = 132.
    EXPECT_EQ(width_of(Read(name)), 132) << name;
  }
  for (const std::string name : {"b.jpg", "b.tif"}) {
    Make("convert colors.ppm -units PixelsPerCentimeter -density 10 " + name);
    // 10 per centimetre are 25.4 per inch, and 66 * 72 / 25.4 is about 187.
    EXPECT_EQ(width_of(Read(name)), 187) << name;
  }
  EXPECT_EQ(width_of(WithExif(Read("a.jpg"), 2, 144, 1)), 33);
  EXPECT_EQ(width_of(WithExif(Read("a.jpg"), 3, 10, 1)), 187);
  // Unit 1 gives no absolute measure and a resolution of 0 can't be used. Both fall back to 96 per
  // inch, where 66 pixels are 49.5 points, rendered as 50.
  EXPECT_EQ(width_of(WithExif(Read("a.jpg"), 1, 144, 1)), 50);
  EXPECT_EQ(width_of(WithExif(Read("a.jpg"), 2, 0, 1)), 50);

  Make("convert colors.ppm a.jp2");
  // Resolutions are per metre: a numerator of 500 over the denominator, times a power of ten, for
  // both directions. Length 18 is the 8-byte head, two fractions of 4 bytes and two exponents.
  const auto box = [](const std::string& type, int denominator, int exponent) {
    const std::string fraction = Big(500, 2) + Big(denominator, 2);
    return Big(18, 4) + type + fraction + fraction + Bytes({exponent, exponent});
  };
  const auto jp2_with = [](const std::string& boxes) {
    std::string file = Read("a.jp2");
    const size_t length = file.find("jp2h") - 1;
    // The jp2h box has to grow by the new one, or its end would fall inside it. Only the lowest
    // byte of the length is changed, so the sum must stay below 256, as it does for these small
    // boxes.
    file[length] = static_cast<char>(file[length] + 8 + boxes.size());
    // Goes in before the length field of the colr box, which starts 4 bytes ahead of its type.
    return file.insert(file.find("colr") - 4, Big(8 + boxes.size(), 4) + "res " + boxes);
  };
  // 500 per metre are 12.7 per inch, and the expected 396 is 66 * 72 / 12, from whole pixels per
  // inch.
  EXPECT_EQ(width_of(jp2_with(box("resc", 1, 0))), 396);
  // The display resolution goes before the capture one: 5000 per metre are 127 per inch, and 66 *
  // 72 / 127 is about 37.
  EXPECT_EQ(width_of(jp2_with(box("resc", 1, 0) + box("resd", 1, 1))), 37);
  // A denominator of 0 and an exponent of 120 give no usable resolution, so the default of 96 per
  // inch applies again.
  EXPECT_EQ(width_of(jp2_with(box("resd", 0, 1))), 50);
  EXPECT_EQ(width_of(jp2_with(box("resd", 1, 120))), 50);
}

}  // namespace
}  // namespace ravelo::test
