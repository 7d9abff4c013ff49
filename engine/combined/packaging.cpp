#include "engine/combined/packaging.h"

#include <span>

#include "engine/helper_event.h"
#include "environment/installation.h"
#include "environment/language.h"
#include "environment/resource_modules.h"
#include "pdf/package/package_builder.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"

namespace ravelo {
namespace {

constexpr int kFirstColumnTitle = 133;

std::u16string GetPackageCoverPath() {
  std::u16string folder = GetInstallPath();
  if (folder.empty()) folder = HostExecutableFolder() + u"..";
  return folder + u"/PDF Driver/" + GetLanguageCode() + u"/Package.pdf";
}

PackageBuilder CreatePackageBuilder() {
  PackageBuilder builder;
  for (int i = 0; i < PackageBuilder::kColumnCount; ++i) {
    builder.SetPackageColumnTitle(i, LoadResString(kFirstColumnTitle + i));
  }
  return builder;
}

// An entry is embedded as it is, so one that is protected stays so and needs no password here.
bool IsReadablePdf(const std::u16string& path) {
  PdfOpenParams params{.ownerRights = false};
  return OpenPdfDocument(path, params) || params.result != OpenResult::kUntouched;
}

// Null when the builder is left to make a cover page.
PdfDocument SetCover(const CBatchJob& job, PackageBuilder& builder, const MergePair& cover) {
  PDFHelperEvent sink(job, cover.source);
  PdfDocument document = OpenPdfWithEvent(cover.pdf, sink);
  if (document && !builder.SetPackageCoverDocument(document.get())) return nullptr;
  return document;
}

}  // namespace

PdfDocument BuildPackage(const CBatchJob& job, MergePairs& pairs) {
  PackageBuilder builder = CreatePackageBuilder();
  std::span<const MergePair> entries = pairs.list();
  PdfDocument cover;
  if (const std::u16string shipped = GetPackageCoverPath();
      job.settings.PackageCover == 0 && IsFile(shipped)) {
    cover = SetCover(job, builder, {shipped, shipped});
  } else {
    cover = SetCover(job, builder, entries.front());
    if (!cover) pairs.LeaveOut(entries.front().source);
    entries = entries.subspan(1);
  }
  for (const auto& [source, pdf] : entries) {
    if (!IsReadablePdf(pdf) ||
        !builder.CollectPackageEntries(pdf, GetFileTitleFromPath(source) + u".pdf")) {
      pairs.LeaveOut(source);
    }
  }
  return builder.BuildPdfPackage();
}

}  // namespace ravelo
