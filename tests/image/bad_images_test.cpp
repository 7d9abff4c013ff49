/*
 * Feeds the converter files that are cut off, make false claims or hold nothing to show, and
 * checks the error code and often the reason each one gets. Many inputs start as a picture that
 * ImageMagick makes from colors.ppm, whose bytes are then cut or patched at fixed header offsets.
 * Refusal takes each bad one through a conversion and looks at what it reports and leaves behind.
 * Files that are odd but must pass go through ConvertBytes instead, in tests of their own.
 */
#include "imaging/fields.h"
#include "platform/last_error.h"
#include "ravelo/errors.h"
#include "tests/image/samples.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;

class BadImages : public ImageTest {
 protected:
  // Sample converts colors.ppm, so the pictures have to exist before a test body runs.
  BadImages() { WriteQuarterPictures(); }

  // The extension in the name picks the format that convert writes. The options stand between
  // input and output, so they work on the pixels already read.
  static std::string Sample(const std::string& name, const std::string& options = "") {
    Make("convert colors.ppm " + options + " " + name);
    return Read(name);
  }

  // The error of a refusal, which has a reason, prints nothing and leaves nothing behind.
  uint32_t Refusal(const std::string& bytes, const std::string& name = "bad") {
    Write(name, bytes);
    // Clears what an earlier call left, so the code returned at the end isn't a leftover.
    SetLastError(0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Convert(name));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(LastError().detail, "");
    // Holds only if no conversion has succeeded earlier in the same test, because a failed one
    // leaves an existing out.pdf alone.
    EXPECT_FALSE(Exists("out.pdf"));
    EXPECT_THAT(TemporaryFiles(), ::testing::IsEmpty());
    return GetLastError();
  }

  // With a marker segment put in before the main header's quantization (QCD), or at the start of
  // the header of the tile-part at `sot`, whose length grows with it.
  static std::string WithSegment(std::string codestream, const std::string& marker,
                                 const std::string& body, size_t sot = 0) {
    // The length field counts itself and the body but not the marker: a body of 2 bytes gets
    // length 4, in a segment of 6 bytes.
    const std::string segment = marker + Big(2 + body.size(), 2) + body;
    // 0 can stand for the main header because a codestream opens with its start marker, so no
    // tile-part begins there.
    if (sot == 0) return codestream.insert(codestream.find("\xFF\x5C"), segment);
    // A tile-part opens with a 12-byte SOT segment, with the tile index at 4 and the tile-part
    // length at 6. The new segment goes right behind it. The length has to grow by the whole
    // segment, marker included, or the next tile-part would be looked for too early.
    const uint32_t length = Fields(codestream, ByteOrder::kBig).U32(sot + 6);
    const uint32_t longer = length == 0 ? 0 : length + segment.size();  // 0 runs on to the end.
    return Patched(codestream, sot + 6, Big(longer, 4)).insert(sot + 12, segment);
  }
};

TEST_F(BadImages, CutOffFilesAreRefused) {
  // Random pixels hardly compress, so a cut at a third of the file takes away picture data and not
  // just a trailer. Nine bytes leave little more than a signature.
  const std::string noise = "-resize 200x200! -seed 1 +noise random";
  for (const std::string name : {"a.bmp", "a.gif", "a.jpg", "a.jp2", "a.j2k", "a.pcd", "a.pcx",
                                 "a.png", "a.psd", "a.tga", "a.tif", "a.wbmp"}) {
    const std::string whole = Sample(name, noise);
    for (const size_t size : {size_t{9}, whole.size() / 3}) {
      SCOPED_TRACE(name + " " + std::to_string(size));
      // Only the upper half is compared. It marks the error as one of the kit's, while the lower
      // half may differ with the format and the place of the cut.
      EXPECT_EQ(Refusal(whole.substr(0, size), name) & 0xFFFF0000, IMG_E_KIT);
    }
  }
  // A cut of just the last 100 bytes must be noticed too. These files go under the default name,
  // which has no extension to tell the format.
  for (const std::string name : {"a.psd", "a.tif"}) {
    const std::string whole = Sample(name, noise + " -type palette");
    EXPECT_EQ(Refusal(whole.substr(0, whole.size() - 100)), IMG_E_KIT_READ_ERROR) << name;
  }
  // The last FF DA opens the final scan of a progressive JPEG. A cut there leaves the earlier
  // scans complete, enough for a coarse picture, yet the file must be refused.
  const std::string progressive = Sample("a.jpg", noise + " -interlace plane");
  EXPECT_EQ(Refusal(progressive.substr(0, progressive.rfind("\xFF\xDA"))), IMG_E_KIT_JPEG_READ);
}

TEST_F(BadImages, AFileThatLacksOnlyItsEndMarkIsWhole) {
  // The sizes are those of the JPEG end marker FF D9, of the PNG IEND chunk (length, type and
  // checksum of 4 bytes each, no data) and of the GIF trailer byte. The pixels all come before
  // them.
  for (const auto& [name, mark_size] : {std::pair{"a.jpg", 2}, {"a.png", 12}, {"a.gif", 1}}) {
    const std::string whole = Sample(name);
    EXPECT_TRUE(ConvertBytes(whole.substr(0, whole.size() - mark_size))) << name;
  }
}

TEST_F(BadImages, HeadersThatClaimTooManyPixelsAreRefused) {
  // These four bytes serve formats of either byte order. EA 60 is 60000 for JPEG but 0x60EA, or
  // 24810, for GIF, PCX and TGA, which still makes some 615 million pixels. Written twice, they
  // fill the 4-byte sides of JPEG 2000 and PSD with 0xEA60EA60.
  const std::string huge = Big(60000, 2) + Big(60000, 2);
  const std::string jpeg = Sample("a.jpg");
  const std::string gif = Sample("a.gif");
  // The files stay small, so the refusal has to come from the claim in the header alone. The BMP
  // pairs the largest width with INT32_MIN as its height, a negative number that has no positive
  // counterpart in 32 bits. The PCX also claims 65535 bytes for each row, at offset 66.
  const std::string claims[] = {
      Patched(Sample("a.bmp"), 18, Little(INT32_MAX, 4) + Little(INT32_MIN, 4)),
      Patched(gif, gif.find(Bytes({',', 0, 0, 0, 0})) + 5, huge),
      Patched(jpeg, jpeg.find("\xFF\xC0") + 5, huge),
      Patched(Sample("a.j2k"), 8, huge + huge),
      Patched(Patched(Sample("a.pcx"), 8, huge), 66, "\xFF\xFF"),
      Patched(Sample("a.psd"), 14, huge + huge),
      Patched(Sample("a.tga"), 12, huge),
      TiffOf({{{{256, 60000}, {257, 60000}}}}),
      // The checksum is that of the header of 65536 by 65536 pixels.
      Patched(Sample("a.png"), 16,
              Big(65536, 4) + Big(65536, 4) + Bytes({8, 3, 0, 0, 0}) + Big(0x5B5AC0D1, 4)),
  };
  for (const std::string& claim : claims) {
    EXPECT_EQ(Refusal(claim), IMG_E_KIT_NO_MEMORY) << claim.substr(0, 4);
  }
}

// Pages that share one strip, or frames of almost no data, cost as much as they claim to show.
TEST_F(BadImages, PagesTooLargeTogetherAreRefusedBeforeAnyIsDecoded) {
  // Together that is 17 * 256 = 4352 MB. The last check of this test pairs one such page with a
  // small one, which gets past the size check and fails on its junk LZW data instead.
  constexpr int kPages = 17;  // Of 256 MB each, decoded.
  const std::vector<TiffPage> pages(kPages, {{{256, 16384}, {257, 16384}}});
  std::string gif = "GIF89a" + Bytes({1, 0, 1, 0, 0, 0, 0});
  for (int i = 0; i < kPages; ++i) {
    // A frame takes 12 bytes: the comma, its position, two sides of 16384, flags of 0, a code size
    // of 2 and an empty block that ends the data at once.
    gif += "," + Little(0, 4) + Little(16384, 2) + Little(16384, 2) + Bytes({0, 2, 0});
  }
  for (const std::string& file : {TiffOf(pages), gif + ";"}) {
    EXPECT_EQ(Refusal(file), IMG_E_KIT_NO_MEMORY) << file.substr(0, 4);
    // The code is the same as for a single huge image, so only the reason shows that the sum was
    // refused.
    EXPECT_THAT(LastError().detail, HasSubstr("too large together"));
  }
  // Each page alone is within the bound.
  EXPECT_EQ(Refusal(TiffOf({pages[0], {{{259, 5}}, "junk"}})), IMG_E_KIT_READ_ERROR);
}

// A JPEG 2000 file is embedded without being decoded, so its headers are all that is checked.
TEST_F(BadImages, Jpeg2000HeadersThatNoViewerCanUseAreRefusedWithTheirReason) {
  const std::string j2k = Sample("a.j2k");
  const std::string jp2 = Sample("a.jp2");
  // Both point at the FF of their marker. Counted from cod, the coding style is byte 4, the
  // component transform 8, the decomposition levels 9, the code-block style 12 and the wavelet
  // transform 13. Counted from the start of the file, the size segment has the image size at 8,
  // the image offset at 16, the tile size at 24, the tile offset at 32, the component count at 40
  // and, from 42 on, three bytes for each component.
  const size_t cod = j2k.find("\xFF\x52"), sot = j2k.find("\xFF\x90");
  // ihdr points at the content of its box, with the height first, the width at 4 and the component
  // count at 8. jp2c points at the length with which its box begins, 4 bytes before the type.
  const size_t ihdr = jp2.find("ihdr") + 4, jp2c = jp2.find("jp2c") - 4;
  // Each level adds three sub-bands to the single lowest one, so a quantization that lists its
  // step sizes needs 3 * levels + 1 of them. For 5 levels that is 16, and a claim of 6 would need
  // 19.
  const int levels = j2k[cod + 9];
  // Many cases share one code, so each also names words that its reason must hold. Bit depths are
  // stored less one, so 0x41 means 66 bits. A COC for component 3 fails because three components
  // are numbered 0 to 2. A tile-part length of 13 can't hold the 12 bytes of SOT and the 2 of SOD.
  // With the image starting at column 40 and tiles of 20 starting at 10, the first tile spans 10
  // to 30 and would hold none of it.
  const struct {
    std::string file;
    uint32_t error;
    std::string reason;
  } cases[] = {
      // Coding styles and quantizations of the image, of a component and of a tile.
      {Patched(j2k, cod + 13, "\x07"), IMG_E_KIT_BAD_HEADER,
       "(COD) is damaged (wavelet transform 7"},
      {Patched(j2k, cod + 8, "\x05"), IMG_E_KIT_BAD_HEADER,
       "(COD) is damaged (component transform 5"},
      {Patched(j2k, cod + 12, "\xFF"), IMG_E_KIT_BAD_HEADER,
       "(COD) is damaged (a reserved code-block"},
      {Patched(j2k, cod + 4, "\x08"), IMG_E_KIT_BAD_HEADER,
       "(COD) is damaged (reserved coding style"},
      {Patched(j2k, cod + 9, Bytes({levels + 1})), IMG_E_KIT_BAD_HEADER,
       "step sizes for its components, whose " + std::to_string(levels + 1) + " decomposition"},
      {Patched(j2k, j2k.find("\xFF\x5C") + 4, "\x43"), IMG_E_KIT_BAD_HEADER,
       "(QCD) is damaged (quantization style 3"},
      {WithSegment(j2k, "\xFF\x53", Bytes({3, 0, levels, 4, 4, 0, 1})), IMG_E_KIT_BAD_HEADER,
       "(COC) is damaged (component 3 of 3)"},
      {WithSegment(j2k, "\xFF\x53", Bytes({1, 0, levels, 4, 4, 0, 1, 0})), IMG_E_KIT_BAD_HEADER,
       "(COC) is damaged (its length is wrong)"},
      {WithSegment(j2k, "\xFF\x53", Bytes({1, 1, 1, 4, 4, 0, 1, 0x00, 0x10})), IMG_E_KIT_BAD_HEADER,
       "(COC) is damaged (precincts of one sample"},
      {WithSegment(j2k, "\xFF\x53", Bytes({1, 0, levels + 1, 4, 4, 0, 1})), IMG_E_KIT_BAD_HEADER,
       "step sizes for component 1"},
      {WithSegment(j2k, "\xFF\x5D", Bytes({2, 0x42, 0x88})), IMG_E_KIT_BAD_HEADER,
       "(QCC) is damaged (it gives no step size)"},
      {WithSegment(j2k, "\xFF\x52", Bytes({0, 0, 0, 1, 1, levels, 4, 4, 0, 9}), sot),
       IMG_E_KIT_BAD_HEADER, "(COD) is damaged (wavelet transform 9"},
      {WithSegment(j2k, "\xFF\x5C", Bytes({0x41, 0x88}), sot), IMG_E_KIT_BAD_HEADER,
       "(QCD) is damaged (its length is wrong)"},
      {Patched(j2k, 42, "\x41"), IMG_E_KIT_BAD_HEADER, "samples of 66 bits"},
      {Patched(j2k, 40, Big(0, 2)), IMG_E_KIT_BAD_HEADER, "has 0 components"},
      {Patched(j2k, 40, Big(2, 2)), IMG_E_KIT_BAD_HEADER, "size (SIZ) has the wrong length"},
      {j2k.substr(0, 45), IMG_E_KIT_READ_ERROR, "cut off"},
      {Patched(j2k, 16, Big(66, 4)), IMG_E_KIT_BAD_HEADER, "offsets lie outside the image"},
      {Patched(j2k, 32, Big(1, 4)), IMG_E_KIT_BAD_HEADER, "tile offsets lie outside the image"},
      {Patched(j2k, 16, Big(40, 4) + Big(0, 4) + Big(20, 4) + Big(32, 4) + Big(10, 4)),
       IMG_E_KIT_BAD_HEADER, "tile offsets lie outside the image"},
      {Patched(j2k, 28, Big(0, 4)), IMG_E_KIT_BAD_HEADER, "tiles are empty"},
      {Patched(Patched(j2k, 8, Big(65536, 4) + Big(1, 4)), 24, Big(1, 4) + Big(1, 4)),
       IMG_E_KIT_BAD_HEADER, "65536 tiles"},
      {Patched(j2k, 46, Bytes({0})), IMG_E_KIT_BAD_HEADER, "sub-sampling of 0"},
      {Patched(j2k, cod, "\xFF\x64"), IMG_E_KIT_BAD_HEADER,
       "(QCD) before its first tile, and has 0 and 1"},
      {Patched(j2k, cod + 9, "\x21"), IMG_E_KIT_BAD_HEADER, "coding style (COD) is damaged"},
      {Patched(j2k, cod, "\xFF\x51"), IMG_E_KIT_BAD_HEADER, "out of order"},
      {Patched(j2k, sot + 4, Big(1, 2)), IMG_E_KIT_BAD_HEADER, "tile-part 1 is damaged"},
      {Patched(j2k, sot + 6, Big(13, 4)), IMG_E_KIT_BAD_HEADER, "tile-part 1 is damaged"},
      {Patched(j2k, j2k.size() - 2, "\xFF\xD8"), IMG_E_KIT_BAD_HEADER, "lacks its end marker"},
      {Patched(jp2, 8, "\r\n\n\n"), IMG_E_KIT_BAD_HEADER, "damaged"},
      {Patched(jp2, 16, "free"), IMG_E_KIT_BAD_HEADER, "type (ftyp)"},
      {Patched(jp2, jp2c, Big(jp2.size(), 4)), IMG_E_KIT_READ_ERROR, "a box runs past its end"},
      {Patched(jp2, jp2c, Big(7, 4)), IMG_E_KIT_BAD_HEADER, "boxes are damaged"},
      {Patched(jp2, jp2.find("jp2h"), "free"), IMG_E_KIT_BAD_HEADER, "no header (jp2h)"},
      {jp2 + jp2.substr(jp2c), IMG_E_KIT_BAD_HEADER, "more than one codestream"},
      {jp2.substr(0, jp2c), IMG_E_KIT_BAD_HEADER, "no codestream"},
      {Patched(jp2, ihdr - 4, "colr"), IMG_E_KIT_BAD_HEADER, "lacks its image header (ihdr)"},
      {Patched(jp2, ihdr + 4, Big(67, 4)), IMG_E_KIT_BAD_HEADER, "gives 67 by 32 pixels"},
      {Patched(jp2, ihdr + 8, Big(4, 2)), IMG_E_KIT_BAD_HEADER, "component count of 4"},
  };
  for (const auto& [file, error, reason] : cases) {
    SCOPED_TRACE(reason);
    EXPECT_EQ(Refusal(file), error);
    EXPECT_THAT(LastError().detail, HasSubstr(reason));
  }
}

TEST_F(BadImages, Jpeg2000ThatIsUnusualButSoundIsEmbeddedAsItIs) {
  const std::string j2k = Sample("a.j2k");
  const std::string jp2 = Sample("a.jp2");
  const size_t jp2c = jp2.find("jp2c") - 4;
  // The box head is 4 bytes of length and 4 of type, so the bare codestream starts 8 bytes into
  // the box.
  const std::string codestream = jp2.substr(jp2c + 8);
  const int levels = j2k[j2k.find("\xFF\x52") + 9];
  // Depth byte 0x25 means 38 bits. A right edge of 76 with an offset of 10 still leaves 66
  // columns. A box length of 1 says that the real length follows in 8 bytes, and that one counts
  // the 16-byte head too. Quantization 0x41 is the style in which a single step size, here 88 88,
  // serves all levels, so a component with more levels needs no more of them.
  const struct {
    std::string what, file;
  } cases[] = {
      {"38-bit samples", Patched(j2k, 42, "\x25")},
      {"the last tile-part runs on", Patched(j2k, j2k.find("\xFF\x90") + 6, Big(0, 4))},
      {"the image at an offset", Patched(j2k, 8, Big(76, 4) + Big(32, 4) + Big(10, 4))},
      {"the codestream box runs on", Patched(jp2, jp2c, Big(0, 4))},
      {"a 64-bit box length", jp2.substr(0, jp2c) + Big(1, 4) + "jp2c" + Big(0, 4) +
                                  Big(codestream.size() + 16, 4) + codestream},
      {"depths given elsewhere", Patched(jp2, jp2.find("ihdr") + 14, "\xFF")},
      {"a component with fewer levels", WithSegment(j2k, "\xFF\x53", Bytes({1, 0, 1, 4, 4, 0, 1}))},
      {"a component with more levels and step sizes derived from one",
       WithSegment(WithSegment(j2k, "\xFF\x53", Bytes({1, 0, levels + 1, 4, 4, 0, 1})), "\xFF\x5D",
                   Bytes({1, 0x41, 0x88, 0x88}))},
      {"a tile that quantizes in its own way",
       WithSegment(j2k, "\xFF\x5C", Bytes({0x41, 0x88, 0x88}), j2k.find("\xFF\x90"))},
  };
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    // Stops at a failure, since out.pdf would still be that of the previous case.
    ASSERT_TRUE(ConvertBytes(file)) << LastError().detail;
    // The whole file has to stand in the PDF byte for byte, which shows that it was neither
    // decoded nor altered.
    EXPECT_THAT(Read("out.pdf"), HasSubstr(file));
  }
}

TEST_F(BadImages, AFileThatGivesNoPageOrLosesOneIsAFailure) {
  // The semicolon right behind the header ends the GIF before its first frame.
  EXPECT_EQ(Refusal("GIF89a" + Bytes({1, 0, 1, 0, 0, 0, 0, ';'})), IMG_E_KIT_GIF_BAD_BLOCK);
  // Tag 254 with bit 0 set marks the only page as a reduced copy, and such a copy gives no page.
  EXPECT_EQ(Refusal(TiffOf({{{{254, 1}}}})), IMG_E_UNSUPPORTED_IMAGE);
  // The link behind the only directory leads to offset 5000, past the end of this small file, so
  // another page is announced that can't be read.
  EXPECT_EQ(Refusal(TiffOf({{}}, /*after_last=*/5000)), IMG_E_KIT_READ_ERROR);
  // The first page is sound, but one lost page fails the whole file instead of giving a shorter
  // PDF.
  EXPECT_EQ(Refusal(TiffOf({{}, {{{259, 5}}, "junk"}})), IMG_E_KIT_READ_ERROR);
}

TEST_F(BadImages, WhatCannotBeShownIsRefused) {
  EXPECT_EQ(Refusal("", "a.png"), IMG_E_UNSUPPORTED_IMAGE);
  // Text that names another file to draw is turned down, though the extension says BMP.
  EXPECT_EQ(Refusal("<svg><image href='/etc/passwd'/></svg>", "a.bmp"), IMG_E_UNSUPPORTED_IMAGE);
  EXPECT_EQ(Refusal("no image at all", "a.jp2"), IMG_E_KIT_BAD_HEADER);
  // Bytes 30 to 33 of a BMP are its compression, where 5 says that the pixels are a PNG stream.
  EXPECT_EQ(Refusal(Patched(Sample("a.bmp"), 30, Little(5, 4))), IMG_E_KIT_BMP_COMPRESSION);

  const std::string jpeg = Sample("a.jpg");
  // FF C9 in place of FF C0 declares arithmetic instead of Huffman coding, with the rest of the
  // JPEG unchanged.
  EXPECT_EQ(Refusal(Patched(jpeg, jpeg.find("\xFF\xC0"), "\xFF\xC9")), IMG_E_KIT_JPEG_READ);
  EXPECT_THAT(LastError().detail, HasSubstr("arithmetic"));
  // Bytes 24 and 25 of a PSD are its colour mode, and 9 is Lab. Only the reason is compared here,
  // not the code.
  Refusal(Patched(Sample("a.psd"), 24, Big(9, 2)));
  EXPECT_THAT(LastError().detail, HasSubstr("Lab"));
}

}  // namespace
}  // namespace ravelo::test
