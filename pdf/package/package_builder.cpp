/*
 * Gathers files and perhaps a cover, and builds a document that has the files attached and a
 * collection dictionary to describe their table. Each entry's index is its place in one list, and
 * it serves both as sort value and as part of the attachment's key. The build adds the cover's own
 * attachments to that list, then provides the pages, then embeds the files, and describes the
 * table last.
 */
#include "pdf/package/package_builder.h"

#include "pdf/document/attachments.h"
#include "pdf/package/cover.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo {
namespace {

struct Column {
  const char* key;
  const char* subtype;
  bool hidden;
  bool editable;
};

// A row's position is the number that SetPackageColumnTitle takes, the index into the titles and
// the column's order in the table. The hidden "Index" column exists to be sorted by, so its key
// must match the one in the sort dictionary and in each file's "CI" entry.
constexpr Column kColumns[PackageBuilder::kColumnCount] = {
    {"Index", "N", true, false},          {"Name", "F", false, true},
    {"Description", "Desc", false, true}, {"Modified", "ModDate", false, false},
    {"Size", "Size", false, false},
};

}  // namespace

void PackageBuilder::SetPackageColumnTitle(int column, const std::u16string& title) {
  if (column >= 0 && column < kColumnCount && !title.empty()) titles_[column] = title;
}

bool PackageBuilder::CollectPackageEntries(const std::u16string& path,
                                           const std::optional<std::u16string>& name) {
  if (GetPathKind(path) == PathKind::kNone) return Fail(PKG_E_SOURCE_MISSING);
  const std::u16string shown = name.value_or(GetFileName(path));
  // The list's size before the insertion is the index, so entries count 0, 1, 2. A missing name
  // means the file's own, while a name given as empty becomes "NoName".
  entries_.push_back({static_cast<int>(entries_.size()), path, shown.empty() ? u"NoName" : shown});
  return true;
}

bool PackageBuilder::SetPackageCoverDocument(PDDoc cover) {
  ASInt32 pages = 0;
  // The cover is stored only once its pages are counted, so a refused one leaves an earlier cover
  // in place.
  if (!CatchHostError([&] { pages = host::PDDocGetNumPages(cover); })) return false;
  if (pages == 0) return Fail(PKG_E_COVER_NO_PAGES);
  cover_ = cover;
  return true;
}

PdfDocument PackageBuilder::BuildPdfPackage() {
  if (entries_.empty()) {
    SetLastError(PKG_E_NO_ENTRIES);
    return nullptr;
  }
  PdfDocument package;
  // The result of the catch is not needed: an early return and a host error both leave `package`
  // null, because it is assigned in the last step.
  CatchHostError([&] {
    // Must live until the files are embedded, since the entries made from it hold only paths and
    // not the ScopedPath objects.
    std::vector<ExtractedFile> extracted;
    if (cover_ && !ExtractCoverAttachments(cover_, extracted)) return;
    for (const auto& [name, file] : extracted) {
      // These go behind the collected files: after three of those, the cover's first attachment
      // has index 3.
      if (!CollectPackageEntries(file.path(), name)) return;
    }

    PdfDocument document(host::PDDocCreate());
    if (cover_) {
      host::PDDocInsertPages(document.get(), cover_, kPDInsertCover);
    } else {
      AddPackageCoverPage(document.get());
    }
    if (!AddEmbeddedFilesNameTree(CosDocument(document.get()))) return;
    AddPackageCollection(CosDocument(document.get()));
    package = std::move(document);
  });
  return package;
}

bool PackageBuilder::AddEmbeddedFilesNameTree(CosDocument document) const {
  std::map<std::string, CosObject> filespecs;
  for (const PackageEntry& entry : entries_) {
    const CosObject filespec = NewPackageFilespec(document, entry);
    if (filespec.IsNull()) return false;
    // Keys compare as text, so "KR10" comes before "KR2"; the collection's sort by number restores
    // the order.
    filespecs.emplace(ToUtf16PdfText(u"KR" + IntToWString(entry.index)), filespec);
  }
  WriteAttachments(document, filespecs);
  return true;
}

void PackageBuilder::AddPackageCollection(CosDocument document) const {
  const CosObject schema = document.NewDict();
  for (int i = 0; i < kColumnCount; ++i) {
    const Column& column = kColumns[i];
    const CosObject field = document.NewDict({{"Subtype", document.NewName(column.subtype)},
                                              {"N", NewUtf16TextString(document, titles_[i])},
                                              {"O", document.NewInteger(i)}});
    // Fields are visible and not editable by default, so only departures from that are written.
    if (column.hidden) field.Put("V", document.NewBoolean(false));
    if (column.editable) field.Put("E", document.NewBoolean(true));
    schema.Put(column.key, field);
  }
  // Ascending by index, which shows the files in the order they were collected.
  const CosObject sort =
      document.NewDict({{"S", document.NewName("Index")}, {"A", document.NewBoolean(true)}});
  document.Root().Put(
      "Collection",
      document.NewDict({{"View", document.NewName("T")}, {"Schema", schema}, {"Sort", sort}}));
}

}  // namespace ravelo
