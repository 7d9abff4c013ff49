#include "tests/support/sample_pdf.h"

#include <fmt/core.h>
#include <zlib.h>

#include <stdexcept>

namespace ravelo::test {

std::string PdfOfObjects(const std::vector<std::string>& objects, const std::string& trailer) {
  std::string file = "%PDF-1.4\n";
  std::string table = fmt::format("xref\n0 {}\n0000000000 65535 f \n", objects.size() + 1);
  for (size_t i = 0; i < objects.size(); ++i) {
    table += fmt::format("{:010} 00000 n \n", file.size());
    file += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, objects[i]);
  }
  return fmt::format("{}{}trailer\n<< /Size {} /Root 1 0 R {} >>\nstartxref\n{}\n%%EOF\n", file,
                     table, objects.size() + 1, trailer, file.size());
}

std::string StreamObject(const std::string& data, const std::string& entries) {
  return fmt::format("<< /Length {} {} >>\nstream\n{}\nendstream", data.size(), entries, data);
}

std::string Deflated(std::string_view data) {
  uLongf size = compressBound(data.size());
  std::string deflated(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(deflated.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), data.size(),
                Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib cannot compress");
  }
  deflated.resize(size);
  return deflated;
}

std::string SamplePdf(const std::vector<std::string>& page_texts, const std::string& page_entries) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
  std::string kids;
  for (const std::string& text : page_texts) {
    objects.push_back(StreamObject(fmt::format("BT /F1 24 Tf 72 700 Td ({}) Tj ET", text)));
    objects.push_back(
        fmt::format("<< /Type /Page /Parent 2 0 R /Contents {} 0 R /Resources << /Font << /F1 3 0 "
                    "R >> >> {} >>",
                    objects.size(), page_entries));
    kids += fmt::format("{} 0 R ", objects.size());
  }
  objects[1] = fmt::format("<< /Type /Pages /MediaBox [0 0 612 792] /Count {} /Kids [{}] >>",
                           page_texts.size(), kids);
  return PdfOfObjects(objects);
}

}  // namespace ravelo::test
