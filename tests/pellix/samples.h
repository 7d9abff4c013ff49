// Small sources of the kinds that Pellix converts. Some are made by programs, in the current
// folder.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace ravelo::test {

std::string SamplePostScript(const std::string& text);

// A document of one page for each text, 6 by 3 inches with a blue square at the top left, and
// more parts that no page refers to. Every part is deflated.
std::string SampleXps(const std::vector<std::string>& texts, bool open_xps = false,
                      const std::vector<std::pair<std::string, std::string>>& more_parts = {});

std::string SampleMsg(const std::string& subject, const std::string& body);

// A JPEG of 6 by 4 inches at 300 dpi: grainy cream paper, a red heading, and black lines that each
// say kScannedLine.
constexpr char kScannedLine[] = "The quick brown fox jumps over the lazy dog";
std::string ScannedJpeg(const std::string& heading = "Quarterly report");
std::string ScannedImageObject(const std::string& jpeg);

// A PDF whose first page has this content and these resources, and every kind of thing that hangs
// on a document. `more_objects` are numbered from 20.
std::string FurnishedPdf(const std::string& content, const std::string& resources,
                         const std::vector<std::string>& more_objects);
void ExpectFurnished(const std::string& path);

}  // namespace ravelo::test
