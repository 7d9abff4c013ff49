#include "tests/support/judges.h"

#include <cstdlib>
#include <sstream>

#include "tests/support/programs.h"

namespace ravelo::test {
namespace {

std::string WithSingleBlanks(const std::string& text) {
  std::istringstream words(text);
  std::string joined;
  for (std::string word; words >> word;) joined.append(joined.empty() ? "" : " ").append(word);
  return joined;
}

std::string OutputOf(const std::vector<std::string>& arguments) {
  const Outcome outcome = RunProgram(arguments);
  EXPECT_EQ(outcome.status, 0) << arguments[0] << ": " << outcome.err;
  return outcome.out;
}

}  // namespace

::testing::AssertionResult IsSoundPdf(const std::string& path, const std::string& password) {
  const Outcome outcome = RunProgram({"qpdf", "--password=" + password, "--check", path});
  if (outcome.status == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << outcome;
}

int PageCount(const std::string& path) {
  return std::atoi(OutputOf({"qpdf", "--show-npages", path}).c_str());
}

std::string PdfText(const std::string& path, int page, const std::string& password) {
  const std::string number = std::to_string(page);
  return WithSingleBlanks(
      OutputOf({"pdftotext", "-f", number, "-l", number, "-upw", password, path, "-"}));
}

std::string PdfSource(const std::string& path) {
  return WithSingleBlanks(
      OutputOf({"qpdf", "--qdf", "--no-original-object-ids", "--normalize-content=n",
                "--object-streams=disable", path, "-"}));
}

std::ostream& operator<<(std::ostream& stream, const Color& color) {
  return stream << "rgb(" << color.red << ", " << color.green << ", " << color.blue << ")";
}

bool IsNear(Color a, Color b, int tolerance) {
  return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
         std::abs(a.blue - b.blue) <= tolerance;
}

Color Picture::At(int x, int y) const {
  const size_t first = 3 * (static_cast<size_t>(y) * width + x);
  const auto sample = [&](size_t i) { return static_cast<unsigned char>(rgb.at(first + i)); };
  return {sample(0), sample(1), sample(2)};
}

bool IsGray(const Picture& picture) {
  for (size_t i = 0; i < picture.rgb.size(); i += 3) {
    if (picture.rgb[i] != picture.rgb[i + 1] || picture.rgb[i] != picture.rgb[i + 2]) return false;
  }
  return !picture.rgb.empty();
}

Picture Render(const std::string& path, int page, int dots_per_inch) {
  const std::string number = std::to_string(page);
  const std::string ppm = OutputOf({"pdftoppm", "-cropbox", "-r", std::to_string(dots_per_inch),
                                    "-f", number, "-l", number, path});
  Picture picture;
  std::string magic;
  std::istringstream(ppm) >> magic >> picture.width >> picture.height;
  picture.rgb = ppm.substr(ppm.size() - size_t{3} * picture.width * picture.height);
  return picture;
}

}  // namespace ravelo::test
