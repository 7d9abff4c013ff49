/*
 * Checks that ForEachOperation finds the same operations in compressed streams, decoded as it
 * goes, as in the whole text, and that its memory stays low for a content that inflates far. Steps
 * turns a walk into a list, so that two walks can be compared.
 */
#include "companions/pellix/pdf/content.h"

#include <fmt/core.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <qpdf/QPDF.hh>

namespace ravelo::pellix {
namespace {

// A page whose content is in compressed streams, which are decoded piece by piece.
Object PageOf(QPDF& pdf, const std::vector<std::string>& contents) {
  pdf.emptyPDF();
  Object streams = Object::newArray();
  for (const std::string& content : contents) {
    Object stream = pdf.newStream();
    SetData(stream, content);
    streams.appendItem(stream);
  }
  Object page = Object::parse(&pdf, "<< /Type /Page /MediaBox [0 0 9 9] >>");
  page.replaceKey("/Contents", streams);
  return pdf.makeIndirectObject(page);
}

// Holds its own copies, so that steps outlast the callback; of the operands only the number is
// kept.
struct Step {
  std::string name;
  std::string text;
  size_t operands;
  bool operator==(const Step&) const = default;
};

template <typename Content>
std::vector<Step> Steps(const Content& content) {
  std::vector<Step> steps;
  ForEachOperation(content, [&](const Operation& operation) {
    steps.push_back({operation.name, operation.text, operation.operands.size()});
  });
  return steps;
}

// The high-water mark of the process, in kilobytes on Linux. It never falls, so a difference of
// two readings is the growth of the peak between them.
size_t PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<size_t>(usage.ru_maxrss);
}

// Tokens of every kind, some longer than the pieces that the decoder hands over, and inline images
// whose data hold an "EI" that does not end them.
std::string VariedContent() {
  std::string content;
  for (int i = 0; i < 6000; ++i) {
    content += fmt::format(
        "{} {}.{} m ({}\\) \\(\n) Tj <{:04x}> [1 -2.5 /N{}] TJ % note {}\n"
        "BI /W 4 /H 1 /BPC 8 /CS /G ID xEIx EI \x01\x02\x7f Q EI\n",
        i, i, i % 7, std::string(i % 300, 's'), i, i, i);
    // True for i = 1, 2001 and 4001: three strings of 307200 bytes each.
    if (i % 2000 == 1) content += '(' + std::string(300 << 10, 'L') + ") Tj\n";
  }
  return content;
}

TEST(Content, ReadWhileDecodingItGivesWhatItGivesWhole) {
  const std::string first = VariedContent();
  const std::string second = "1 0 0 rg 0 0 9 9 re f";
  QPDF pdf;
  const Object page = PageOf(pdf, {first, second});

  const std::vector<Step> steps = Steps(page);
  // A newline is expected after each stream, so that the last token of one cannot run into the
  // first of the next.
  EXPECT_EQ(steps, Steps(std::string_view(first + '\n' + second + '\n')));
  std::string joined;
  for (const Step& step : steps) joined += step.text;
  // The texts put together give back every byte, so blanks and comments between operations must
  // belong to some step too.
  EXPECT_EQ(joined, first + '\n' + second + '\n');
  EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const Step& s) { return s.name == "EI"; }),
            6000);
}

TEST(Content, AnOperationWithoutEndComesInPieces) {
  std::string numbers;
  for (int i = 0; i < 300000; ++i) numbers += "1 ";
  QPDF pdf;
  const std::vector<Step> steps = Steps(PageOf(pdf, {numbers + "S"}));
  ASSERT_EQ(steps.size(), 3U);
  EXPECT_EQ(steps[0].name, "");
  EXPECT_EQ(steps[1].name, "S");
  // The first step, without a name, carries the operands read so far and S the rest; together none
  // is lost or counted twice.
  EXPECT_EQ(steps[0].operands + steps[1].operands, 300000U);
}

TEST(Content, AContentThatInflatesFarIsNeverWhole) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers keep freed memory for a while";
#endif
  constexpr size_t kLines = 256 << 10;
  const std::string line = '(' + std::string(500, 'x') + ") Tj\n";
  QPDF pdf;
  pdf.emptyPDF();
  Compressor compressor;
  // Fed line by line, so that the test never holds the whole text itself. Otherwise the peak would
  // be high before the walk and hide its growth.
  for (size_t i = 0; i < kLines; ++i) compressor.Write(line);
  Object stream = pdf.newStream();
  SetCompressedData(stream, compressor.Finish());

  const size_t before = PeakKilobytes();
  size_t shown = 0;
  ForEachOperation(stream, [&](const Operation& operation) { shown += operation.name == "Tj"; });
  EXPECT_EQ(shown, kLines);
  // 262144 lines of 506 bytes are 129536 kB, about four times the 32768 kB allowed here.
  EXPECT_LT(PeakKilobytes() - before, 32U << 10) << "of " << kLines * line.size() / 1024 << " kB";
}

}  // namespace
}  // namespace ravelo::pellix
