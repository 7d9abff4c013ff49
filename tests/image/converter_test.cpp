/*
 * Tests the converter's own calls: which arguments and settings they refuse, which files they take
 * for images, how the PDF is saved, and whether converters can work in parallel. ErrorOf turns a
 * call that must fail into its error code and clears that code again. An expected 0 therefore
 * means a plain no, and any other value a bad argument or handle.
 */
#include <thread>

#include "platform/last_error.h"
#include "ravelo/settings.h"
#include "tests/image/samples.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using Converter = ImageTest;

// The last error after a call that answers no.
uint32_t ErrorOf(bool answer) {
  // The call that gave the answer ran before this body, so the last error is still its own.
  EXPECT_FALSE(answer);
  const uint32_t error = GetLastError();
  SetLastError(0);
  return error;
}

TEST_F(Converter, RefusesBadArgumentsAndKeepsItsSettings) {
  ImageConverter* converter = converter_.get();
  EXPECT_TRUE(SetImageQuality(converter, 100));
  EXPECT_EQ(ErrorOf(SetImageQuality(converter, 101)), kInvalidParameter);
  // The refused 101 must not have replaced the 100 set before.
  EXPECT_EQ(converter->jpeg_quality, 100u);
  EXPECT_EQ(ErrorOf(SetImagePdfVersion(converter, kPdf20)), kInvalidParameter);
  EXPECT_EQ(ErrorOf(SetImageCompression(converter, 3)), kInvalidParameter);
  EXPECT_EQ(ErrorOf(SetImageCompression(nullptr, 1)), kInvalidHandle);
  EXPECT_EQ(ErrorOf(ConvertImage(converter, u"a.png", nullptr, nullptr)), kInvalidHandle);
  EXPECT_EQ(ErrorOf(Convert("missing.png")), kInvalidParameter);
}

TEST_F(Converter, KnowsImagesByExtensionAndByContent) {
  for (const char16_t* extension : {u".jpg", u".Jpeg", u".WBMP"}) {
    EXPECT_TRUE(IsSupportedImageExtension(extension));
  }
  EXPECT_EQ(ErrorOf(IsSupportedImageExtension(u".jp")), 0u);
  EXPECT_EQ(ErrorOf(IsSupportedImageExtension(u".tiff2")), 0u);
  // An extension without its dot, or a dot with nothing behind it, is a bad argument and not just
  // an unknown format.
  EXPECT_EQ(ErrorOf(IsSupportedImageExtension(u"jpg")), kInvalidParameter);
  EXPECT_EQ(ErrorOf(IsSupportedImageExtension(u".")), kInvalidParameter);

  const auto is_image = [](const std::string& name, const std::string& bytes) {
    Write(name, bytes);
    return IsImageFile(Wide(name).c_str());
  };
  // Type 0, a fixed header of 0, 1 by 1 pixel and one row. This tiny WBMP is known by its content
  // under .txt, but not under .QXP.
  const std::string wbmp = Bytes({0, 0, 1, 1, 0});
  EXPECT_TRUE(is_image("a.txt", wbmp));
  EXPECT_EQ(ErrorOf(is_image("a.QXP", wbmp)), 0u);
  // The jpx extension is enough by itself, while png needs matching content.
  EXPECT_TRUE(is_image("a.jpx", "unknown"));
  EXPECT_EQ(ErrorOf(is_image("a.png", "unknown")), 0u);
  EXPECT_EQ(ErrorOf(IsImageFile(u"/missing.png")), kInvalidParameter);
}

TEST_F(Converter, SavesLinearizedAtTheChosenVersionAndKeepsTheOldFileOnFailure) {
  ASSERT_TRUE(ConvertBytes(TiffOf({{}})));
  // Object streams came with PDF 1.5, so a 1.3 file has to do without /ObjStm.
  EXPECT_THAT(Read("out.pdf"),
              AllOf(StartsWith("%PDF-1.3"), HasSubstr("/Linearized"), Not(HasSubstr("/ObjStm"))));
  EXPECT_TRUE(IsSoundPdf("out.pdf"));

  SetImagePdfVersion(converter_.get(), kPdf15);
  ASSERT_TRUE(ConvertBytes(TiffOf({{}})));
  const std::string saved = Read("out.pdf");
  EXPECT_THAT(saved, AllOf(StartsWith("%PDF-1.5"), HasSubstr("/ObjStm")));

  // A bare signature holds no picture, and the failed conversion must leave the earlier file as it
  // was.
  EXPECT_FALSE(ConvertBytes("GIF89a"));
  EXPECT_EQ(Read("out.pdf"), saved);
}

TEST_F(Converter, ThreadsConvertSideBySide) {
  WriteQuarterPictures();
  const std::string names[] = {"a.bmp", "a.psd", "a.gif", "a.jpg", "a.png", "a.tif"};
  for (const std::string& name : names) Make("convert colors.ppm -type truecolor " + name);
  // The threads are joined when this goes out of scope. Each has its own converter, source and
  // output file, so only state inside the library is shared.
  std::vector<std::jthread> threads;
  for (const std::string& name : names) {
    threads.emplace_back([source = Wide(name)] {
      const ImageConverterGuard converter(CreateImageConverter());
      for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(
            ConvertImage(converter.get(), source.c_str(), nullptr, (source + u".pdf").c_str()));
      }
    });
  }
}

}  // namespace
}  // namespace ravelo::test
