// What programs that we did not write say about a PDF. Pages count from 1.
#pragma once

#include <gtest/gtest.h>

#include <compare>
#include <ostream>
#include <string>

namespace ravelo::test {

// `qpdf --check` passes without a warning.
::testing::AssertionResult IsSoundPdf(const std::string& path, const std::string& password = "");

int PageCount(const std::string& path);

// The text of one page, or of all for page 0, with each run of white space made one blank.
std::string PdfText(const std::string& path, int page = 0, const std::string& password = "");

// The whole file as text to search, with its streams decoded and single blanks between tokens.
std::string PdfSource(const std::string& path);

struct Color {
  int red, green, blue;
  bool operator==(const Color&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const Color& color);

// Whether no component differs by more than the tolerance.
bool IsNear(Color a, Color b, int tolerance = 24);

// A page as it is shown; y counts from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::string rgb;

  Color At(int x, int y) const;
  bool operator==(const Picture&) const = default;
};

bool IsGray(const Picture& picture);

Picture Render(const std::string& path, int page = 1, int dots_per_inch = 72);

}  // namespace ravelo::test
