// Small PDF files written by hand, so that a test shows what is in its input.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ravelo::test {

// A file of these objects, numbered from 1; the first is the catalog.
std::string PdfOfObjects(const std::vector<std::string>& objects, const std::string& trailer = "");

std::string StreamObject(const std::string& data, const std::string& entries = "");

// The data as a /FlateDecode filter reads them.
std::string Deflated(std::string_view data);

// A letter-size page for each text. `page_entries` go into every page's dictionary.
std::string SamplePdf(const std::vector<std::string>& page_texts,
                      const std::string& page_entries = "");

}  // namespace ravelo::test
