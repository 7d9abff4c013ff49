#include "pdf/document/save.h"

#include <unistd.h>

#include <algorithm>

#include "pdf/host/handles.h"
#include "platform/files.h"
#include "ravelo/settings.h"

namespace ravelo {
namespace {

struct Header {
  int16_t major;
  int16_t minor;
};

// By version code.
constexpr Header kHeaders[] = {{1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 0}};

}  // namespace

bool SavePdfDocument(PDDoc document) {
  if (!document) return Fail(kInvalidParameter);
  return CatchHostError([&] {
    if (host::PDDocGetNumPages(document) > 0) host::PDDocSave(document, kSaveIncremental);
  });
}

bool SavePdfDocumentAs(PDDoc document, const std::u16string& path, bool optimize_for_web,
                       int version, bool must_not_exist) {
  if (!document || (must_not_exist && IsFile(path))) return Fail(kInvalidParameter);
  if (version < kPdf13 || version > kPdf20) version = kPdf13;

  return CatchHostError([&] {
    if (host::PDDocGetNumPages(document) == 0) return;
    const HostPath target =
        path.empty() ? HostPath(host::ASFileAcquirePathName(host::PDDocGetFile(document)))
                     : MakeHostPath(path);
    PDDocSaveParams params{
        .size = sizeof(PDDocSaveParams),
        .saveFlags = kSaveFull | kSaveCollectGarbage,
        .newPath = target.get(),
        .fileSys = path.empty() ? nullptr : host::ASGetDefaultFileSys(),
        .major = kHeaders[version].major,
        .minor = kHeaders[version].minor,
    };
    if (optimize_for_web) params.saveFlags |= kSaveLinearized;
    if (version >= kPdf15) params.saveFlags2 = kSave2ObjectStreams;
    host::PDDocSaveWithParams(document, &params);
  });
}

bool IsPdfAVersion(int code) { return code == kPdfA1b || (code >= kPdfA3u && code <= kPdfA2b); }

bool SavePdfAsCompatible(PDDoc document, const std::u16string& path, bool optimize_for_web,
                         int version) {
  if (version >= kPdfA3u && version <= kPdfA2b) {
    version = kPdf17;
  } else if (version < kPdf13 || version > kPdf20) {
    version = kPdf14;
  }
  return SavePdfDocumentAs(document, path, optimize_for_web, version);
}

// A linearized file opens with its linearization dictionary, the first object after the header.
bool IsLinearizedFile(const std::u16string& path) {
  constexpr size_t kHead = 1024;
  const Descriptor file = OpenForReading(path);
  std::string head(kHead, '\0');
  const ssize_t size = file ? pread(file.get(), head.data(), head.size(), 0) : 0;
  head.resize(std::max<ssize_t>(size, 0));
  const size_t first_object = head.find(" obj");
  return first_object != std::string::npos &&
         head.find("/Linearized", first_object) < head.find("endobj", first_object);
}

}  // namespace ravelo
