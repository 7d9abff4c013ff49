/*
 * Settles where a result goes and reserves the place by creating an empty file there. Choose first
 * tries the path that the naming mode gives, then repeats the save dialog until a path is accepted
 * or the user cancels. Candidates pass through Take, which applies the rule for existing files, or
 * through ChooseTemporary, which has its own numbering. Both rely on TryToCreate, which tells a
 * taken name from an existing file and from a refusal. A refusal is remembered in problem_, so
 * that a cancelled dialog can still report why it was needed.
 */
#include "ui/path_chooser.h"

#include "environment/resource_modules.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ui/messages.h"
#include "ui/strings.h"

namespace ravelo {
namespace {

constexpr size_t kLongestDestination = 257;

}  // namespace

std::u16string PathChooser::Choose(bool ask, size_t longest) {
  // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the original is about to change.
  const Error earlier = LastError();
  Answer path = ask ? std::nullopt : ChooseByMode();
  while (!path) {
    std::u16string chosen = AskUser();
    if (chosen.empty()) {
      // Without an earlier refusal problem_ is still in its initial state, and a plain
      // cancellation reports that.
      Fail(problem_);
      return {};
    }
    path = Take(std::move(chosen), true);
  }
  // The attempts leave error codes behind even when a path is found in the end, so the caller's
  // earlier error is put back.
  SetLastError(earlier.code, earlier.detail);
  if (path->size() <= longest) return *path;
  // Just a file that this call created is removed; an existing one that was to be overwritten
  // stays. The error is set afterwards, so the removal cannot replace it.
  if (created_) RemoveFile(*path);
  SetLastError(kBufferOverflow, "the path of the result is too long");
  return {};
}

std::u16string PathChooser::ResultName() const { return GetFileTitleFromPath(source_) + u".pdf"; }

PathChooser::Answer PathChooser::ChooseByMode() {
  switch (settings_.naming_mode) {
    case kNamingBesideSource:
      return Take(GetFolder(source_) + ResultName(), false);
    case kNamingSaveFolder:
      // The folder is checked first, and the user is asked for a path when it does not exist.
      if (GetPathKind(settings_.save_folder) == PathKind::kNone) {
        return Refuse(kPathNotFound, settings_.save_folder);
      }
      return Take(WithFinalSeparator(settings_.save_folder) + ResultName(), false);
    case kNamingMail:
    case kNamingDms:
    case kNamingSheafline:
      return ChooseTemporary();
    default:
      return std::nullopt;
  }
}

PathChooser::Answer PathChooser::ChooseTemporary() {
  settings_.file_exist_rule = FileExistRule::kOverwrite;
  const std::u16string first =
      TempFolder() + (GetFileName(source_).empty() ? u"convert.pdf" : ResultName());
  // Number 0 is the plain name. MakeUniqueName starts at 1 instead, because its plain name is
  // known to exist.
  for (int number = 0;; ++number) {
    const std::u16string path = NumberedPath(first, number);
    // An attachment should keep its plain name, so an earlier one makes way.
    if (settings_.naming_mode == kNamingMail && !IsSameFile(path, source_) &&
        CanOpenExclusively(path)) {
      RemoveFile(path);
    }
    if (const Claim claim = TryToCreate(path); claim != Claim::kExists) {
      return claim == Claim::kTaken ? Answer(path) : std::nullopt;
    }
  }
}

PathChooser::Answer PathChooser::Take(std::u16string path, bool chosen_by_user) {
  // The extension comes before the checks, so that they apply to the final name: report is tested
  // as report.pdf.
  if (!HasExtension(path, {u".pdf"})) path += u".pdf";
  if (const Claim claim = TryToCreate(path); claim != Claim::kExists) {
    return claim == Claim::kTaken ? Answer(path) : std::nullopt;
  }
  if (settings_.file_exist_rule == FileExistRule::kAddNumber) return MakeUniqueName(path);
  // A path from the dialog is not turned down again here, since the dialog has already asked about
  // overwriting under this rule.
  if (settings_.file_exist_rule == FileExistRule::kAskAgain && !chosen_by_user) {
    problem_ = {kFileExists, WideToUtf8(path) + " exists already"};
    return std::nullopt;
  }
  return CanOpenExclusively(path) ? Answer(path) : Refuse(kSharingViolation, path);
}

PathChooser::Answer PathChooser::MakeUniqueName(const std::u16string& path) {
  for (int number = 1;; ++number) {
    const std::u16string numbered = NumberedPath(path, number);
    if (const Claim claim = TryToCreate(numbered); claim != Claim::kExists) {
      return claim == Claim::kTaken ? Answer(numbered) : std::nullopt;
    }
  }
}

PathChooser::Claim PathChooser::TryToCreate(const std::u16string& path) {
  // Each attempt sets created_ anew, so in the end it speaks of the path that was returned. A path
  // of 258 characters fails here before the disk is touched.
  created_ = path.size() <= kLongestDestination ? CreateNewFile(path) : Fail(kBufferOverflow);
  if (created_) return Claim::kTaken;
  const uint32_t code = GetLastError();
  if (code == kFileExists) return Claim::kExists;
  // What cannot be found when a file is created is its folder.
  Refuse(code == kFileNotFound ? kPathNotFound : code, path);
  return Claim::kRefused;
}

// Without a display the save dialog that follows counts as cancelled, and the caller hears of the
// problem from the last error: a message box's text on stderr would say it a second time.
PathChooser::Answer PathChooser::Refuse(uint32_t code, const std::u16string& path) {
  const std::string reason = GetSystemErrorPhrase(code);
  problem_ = {code, path.empty() ? reason : WideToUtf8(path) + ": " + reason};
  if (HasDisplay()) ShowFileProblem(owner_, code, path);
  return std::nullopt;
}

std::u16string PathChooser::AskUser() {
  std::u16string folder;
  if (settings_.naming_mode == kNamingBesideSource) {
    folder = GetFolder(source_);
  } else if (settings_.naming_mode == kNamingSaveFolder) {
    if (settings_.save_folder.empty()) settings_.save_folder = DesktopFolder();
    folder = WithFinalSeparator(settings_.save_folder);
  }
  // In the modes without a folder this is a bare file name.
  const std::u16string initial = folder + ResultName();
  const std::u16string filter = LoadResString(kStringPdfFilter);
  return ShowSaveDialog(
      {.initial_path = initial.size() <= kLongestDestination ? initial : u"",
       .filter_name = filter.empty() ? u"Portable Document Format (*.pdf)" : filter,
       .extension = u"pdf",
       .confirm_overwrite = settings_.file_exist_rule == FileExistRule::kAskAgain,
       .owner = owner_});
}

}  // namespace ravelo
