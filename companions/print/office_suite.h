// LibreOffice inside this process. It starts with the first document. Failures set the last error.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lok {
class Document;
}

namespace ravelo::office {

// The folder of LibreOffice's programs, with a final separator; empty when it is not installed.
std::u16string ProgramFolder();

// This helper's own folder, which its caller empties when the helper is gone.
std::u16string WorkFolder();

// The "file:" URL of a path, with everything escaped that means something in a URL or in HTML.
std::string FileUrl(std::u16string_view path);

// A file for LibreOffice to open.
struct Source {
  std::u16string path;
  std::string filter_options;
};

class Document {
 public:
  // Macros never run. The last error is DRIVER_E_PASSWORD when the password is missing or wrong.
  static std::optional<Document> Open(const Source& source, const std::string& password = {});

  Document(Document&& other) noexcept;
  Document& operator=(Document&& other) noexcept;
  ~Document();

  // The bytes of the document in a format such as "pdf", with the export filter's options as JSON.
  std::optional<std::string> Export(const std::string& format, const std::string& options) const;

 private:
  explicit Document(lok::Document* document);

  std::unique_ptr<lok::Document> document_;
};

// One of those options, to be joined by commas inside braces.
std::string ExportOption(std::string_view name, bool value);
std::string ExportOption(std::string_view name, int value);

}  // namespace ravelo::office
