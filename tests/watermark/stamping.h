// Stamping small documents, and finding the stamp in their pictures.
#pragma once

#include <string>
#include <vector>

#include "pdf/document/open.h"
#include "pdf/watermark/watermark_interface.h"
#include "tests/support/hosted.h"
#include "tests/support/ink.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {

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
