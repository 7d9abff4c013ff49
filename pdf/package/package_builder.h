// A PDF package: a document whose pages are only a cover, and whose attached files viewers show as
// a table.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "pdf/document/open.h"
#include "pdf/package/package_entry.h"

namespace ravelo {

// Is filled, and then builds once. Failures set the last error.
class PackageBuilder {
 public:
  static constexpr int kColumnCount = 5;

  // An empty title or an unknown column changes nothing.
  void SetPackageColumnTitle(int column, const std::u16string& title);

  // Adds a file, which must stay until the package is built. Without a name it shows its own.
  bool CollectPackageEntries(const std::u16string& path,
                             const std::optional<std::u16string>& name = std::nullopt);

  // The cover stays the caller's, and open until the package is built. Its own attachments become
  // the last entries. Without a cover, a page is made that says what the file is.
  bool SetPackageCoverDocument(PDDoc cover);

  // Holds every entry, or is null.
  PdfDocument BuildPdfPackage();

 private:
  bool AddEmbeddedFilesNameTree(CosDocument document) const;
  void AddPackageCollection(CosDocument document) const;

  std::vector<PackageEntry> entries_;
  PDDoc cover_ = nullptr;
  std::array<std::u16string, kColumnCount> titles_ = {u"Index", u"Name", u"Description",
                                                      u"Modified", u"Size"};
};

}  // namespace ravelo
