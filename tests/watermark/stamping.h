// Stamping small documents, and finding the stamp in their pictures.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "pdf/document/open.h"
#include "pdf/watermark/watermark_interface.h"
#include "tests/support/hosted.h"
#include "tests/support/judges.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {

constexpr Color kRed = {255, 0, 0};
constexpr Color kGreen = {0, 255, 0};
constexpr Color kBlue = {0, 0, 255};
constexpr Color kWhite = {255, 255, 255};

// In pixels from the upper left corner; all zeros for nothing.
struct Area {
  int left, top, right, bottom;
  bool operator==(const Area&) const = default;
};
std::ostream& operator<<(std::ostream& stream, const Area& area);

// The box around the pixels of that colour, or around all that are not white.
Area AreaOf(const Picture& picture, Color color);
Area InkOf(const Picture& picture);
int CountOf(const Picture& picture, Color color);

::testing::AssertionResult IsAbout(Area found, Area expected, int tolerance = 1);

// Pages of 200 by 300 points with the same content, and each its own further entries. The extra
// objects are numbered from 4.
std::string PagesPdf(const std::string& content,
                     const std::vector<std::string>& page_entries = {""},
                     const std::string& catalog_entries = "",
                     const std::vector<std::string>& extra_objects = {});

class Stamping : public Hosted {
 protected:
  static constexpr char kOut[] = "out.pdf";

  // A red text.
  static WatermarkHandle Text(std::u16string_view text, double size);
  // The first page of the PDF.
  WatermarkHandle PageOf(const std::string& pdf, double width, double height);
  // A red flag of 40 by 20 points, with a blue quarter at its upper left.
  WatermarkHandle Flag(double width = 40, double height = 20);

  // Stamps the PDF and saves it as kOut, which must be sound.
  static void Stamp(const std::string& pdf, WatermarkHandle& watermark,
                    int expected_result = kWatermarkDone);

  static PdfDocument Open(const std::string& name, const std::string& pdf);
  static void Save(const PdfDocument& document);

 private:
  PdfDocument source_;
};

}  // namespace ravelo::test
