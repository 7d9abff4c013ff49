// Stream data, which the host decodes only as far as they are read.
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "pdf/document/open.h"
#include "pdf/host/cos.h"
#include "tests/support/hosted.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {
namespace {

using Streams = Hosted;

TEST_F(Streams, AreReadWholeOrAsFarAsAsked) {
  std::string data;
  // Running numbers up to 5 MiB make the text differ from place to place, so a part read from the
  // wrong offset would not compare equal.
  for (int i = 0; data.size() < (5 << 20); ++i) data += std::to_string(i) + ' ';
  const std::string deflated = Deflated(data);
  // Damaged where the whole data would be decoded, and a part need not be.
  std::string damaged;
  for (const unsigned char byte : data) damaged += fmt::format("{:02X}", byte);
  // No hex digit, set three quarters in. The first 1000 bytes need only the first 2000 digits and
  // decode well before it, while reading the whole stream must run into it and throw.
  damaged.insert(damaged.size() * 3 / 4, "?");
  Write("in.pdf", PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R /Sound 3 0 R /Damaged 4 0 R >>",
                                "<< /Type /Pages /Count 0 /Kids [] >>",
                                StreamObject(deflated, "/Filter /FlateDecode"),
                                StreamObject(damaged, "/Filter /ASCIIHexDecode")}));
  const PdfDocument document = OpenPdfWithPasswordProcs(u"in.pdf");
  ASSERT_TRUE(document);
  const CosObject sound = CosDocument(document.get()).Root().Get("Sound");
  const CosObject broken = CosDocument(document.get()).Root().Get("Damaged");

  EXPECT_TRUE(sound.StreamBytes(kCosStreamDecoded) == data);
  EXPECT_TRUE(sound.StreamBytes(kCosStreamStored) == deflated);
  // Zero means no bytes, not no limit. 3 << 20 asks for 3 MiB, a large part that still ends before
  // the data do.
  for (const size_t most : {size_t{0}, size_t{1000}, size_t{3 << 20}}) {
    EXPECT_TRUE(sound.StreamBytes(kCosStreamDecoded, most) == data.substr(0, most)) << most;
  }
  EXPECT_EQ(broken.StreamBytes(kCosStreamDecoded, 1000), data.substr(0, 1000));
  EXPECT_THROW(broken.StreamBytes(kCosStreamDecoded), HostError);
}

}  // namespace
}  // namespace ravelo::test
