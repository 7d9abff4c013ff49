#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ravelo/host/core.h"

namespace ravelo {

// What to write into a document's information, or the order to strip it. An empty text leaves the
// document's own value alone.
struct DocumentInfo {
  std::u16string Title;
  std::u16string Subject;
  std::u16string Author;
  std::u16string Keywords;
  std::u16string Producer;
  std::u16string Creator;
  std::vector<std::pair<std::u16string, std::u16string>> custom_entries;
  std::u16string BaseURL;
  std::u16string Lang;
  bool bDoNotAddDocuInfo = false;  // Strip in place of adding.
  int nCompatible = 1;
};

// Fields that the file does not name keep their values. False when the file does not exist.
bool ReadDocumentInfo(DocumentInfo& info, const std::u16string& path);

// Failure sets the last error; entries written before it stay.
bool ApplyDocumentInfo(const DocumentInfo& info, PDDoc document);
// Opens a PDF that needs no password, applies the record and saves the file in place.
bool ApplyDocumentInfoToFile(const DocumentInfo& info, const std::u16string& path);

void SetDocInfoProducer(DocumentInfo& info, std::u16string_view producer);

// The name under which the module's own image writer signs its files.
constexpr char16_t kImageWriterName[] = u"DarozIrUZI";
void SetDocInfoCreator(DocumentInfo& info);

}  // namespace ravelo
