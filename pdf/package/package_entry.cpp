/*
 * Builds the file specification of one package entry, with the file's bytes in an embedded stream
 * inside it. The file's size and times are looked up first and become the stream's parameters;
 * then the host reads the bytes from the open file. The entry's index goes in as well, under the
 * key by which the package's table sorts.
 */
#include "pdf/package/package_entry.h"

#include <fmt/chrono.h>

#include "environment/narrow_text.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace ravelo {
namespace {

// The time is formatted in UTC, which the closing "Z" states: time 0 gives "D:19700101000000Z".
CosObject NewPdfDateString(CosDocument document, std::time_t time) {
  return document.NewString(fmt::format("D:{:%Y%m%d%H%M%S}Z", fmt::gmtime(time)));
}

CosObject NewEmbeddedFileStream(CosDocument document, const std::u16string& path,
                                const FileInfo& info) {
  const auto size = static_cast<int64_t>(info.size);
  // Both "DL" and "Size" give the length before compression.
  const CosObject attributes = document.NewDict({
      {"Filter", document.NewName("FlateDecode")},
      {"DL", document.NewInteger(size)},
      {"Params", document.NewDict({{"Size", document.NewInteger(size)},
                                   {"ModDate", NewPdfDateString(document, info.modified)},
                                   {"CreationDate", NewPdfDateString(document, info.created)}})},
  });
  // The type goes by the file's extension, not its content.
  if (HasExtension(path, {u".pdf"})) attributes.Put("Subtype", document.NewName("application/pdf"));
  const HostFile file = OpenHostFile(path);
  // Declared after the file, so it is closed before the file is.
  const HostStream bytes(host::ASFileStmRdOpen(file.get()));
  return host::CosNewStream(document.handle(), bytes.get(), true, attributes);
}

}  // namespace

CosObject NewPackageFilespec(CosDocument document, const PackageEntry& entry) {
  const std::optional<FileInfo> info = GetFileInfo(entry.path);
  // Tested before the stream is made, which needs the size and times.
  if (!info) return {};
  // A file's name may hold bytes that are no text; here they become replacement characters.
  const std::u16string text = FromPdfText(ToPdfText(entry.name));
  return document.NewDict({
      {"Type", document.NewName("Filespec")},
      {"EF", document.NewDict({{"F", NewEmbeddedFileStream(document, entry.path, *info)}})},
      {"F", document.NewString(WideToAnsi(entry.name))},
      {"UF", NewUtf16TextString(document, text)},
      {"Desc", document.NewString("")},
      {"CI", document.NewDict({{"Index", document.NewInteger(entry.index)}})},
  });
}

CosObject NewUtf16TextString(CosDocument document, std::u16string_view text) {
  return document.NewString(ToUtf16PdfText(text));
}

}  // namespace ravelo
