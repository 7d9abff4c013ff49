#include "engine/combined/merge_pairs.h"

#include <algorithm>
#include <climits>

#include "engine/sources.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char16_t kFolderPrefix[] = u"Kbt";
constexpr std::u16string_view kExtension = u".pdf";
// Of the folder and the title. What remains of a path's 260 units is for a numbered folder.
constexpr size_t kLongestStem = 230;

}  // namespace

void MergePairs::Add(const std::u16string& source) {
  SetLastError(0);
  const bool is_pdf = IsPdfSource(source);
  const std::u16string pdf = MakeTempPdfPath(source);
  if (pdf.empty()) {
    if (!is_pdf) job_.ReportJobMessage(Message::kConverting, {source});
    return LeaveOut(source);
  }
  if (is_pdf) {
    if (!CopyPdfSource(job_, source, pdf)) return LeaveOut(source);
    CopyModificationTime(source, pdf);  // A package shows it.
  } else if (!ConvertToPdf(job_, source, pdf)) {
    return NoteLeftOut(source);
  }
  if (!is_pdf) job_.ReportSourceStatus(source, kStatusDone);
  pairs_.push_back({source, pdf});
}

// The PDF has the source's title, after which its bookmark is named.
std::u16string MergePairs::MakeTempPdfPath(const std::u16string& source) {
  if (!folder_) folder_ = MakeScratchFolder();
  if (!folder_) return {};
  std::u16string folder = folder_.path();
  if (folder.size() >= kLongestStem) {
    SetLastError(kBufferOverflow, "the path of the temporary folder is too long");
    return {};
  }
  const std::string title =
      WideToUtf8(CutText(GetFileTitleFromPath(source), kLongestStem - folder.size()));
  const std::u16string name =
      Utf8ToWide(CutText(title, NAME_MAX - kExtension.size())).append(kExtension);
  if (GetPathKind(folder + name) != PathKind::kNone) {
    folder += kFolderPrefix + IntToWString(++numbered_folders_) + u'/';
    if (!CreateNewFolder(folder)) return {};
  }
  return folder + name;
}

void MergePairs::LeaveOut(const std::u16string& source) {
  ReportConversionFailure(job_, source);
  NoteLeftOut(source);
}

void MergePairs::NoteLeftOut(const std::u16string& source) {
  job_.had_error = true;
  left_out_.push_back(source);
}

bool MergePairs::IsLeftOut(const std::u16string& path) const {
  return std::ranges::any_of(left_out_,
                             [&](const auto& source) { return IsSameFile(source, path); });
}

std::u16string MergePairs::SourceOf(const std::u16string& pdf) const {
  const auto pair = std::ranges::find(pairs_, pdf, &MergePair::pdf);
  return pair == pairs_.end() ? pdf : pair->source;
}

}  // namespace ravelo
