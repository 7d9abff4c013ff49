#include "host/cli/job_commands.h"

#include <fmt/core.h>
#include <sys/stat.h>

#include "host/cli/dialog_commands.h"
#include "host/cli/folder_destinations.h"
#include "host/cli/interruption.h"
#include "host/cli/job.h"
#include "host/cli/name_claim.h"
#include "host/cli/reasons.h"
#include "host/cli/setting_sets.h"
#include "host/cli/stored_destinations.h"
#include "platform/deep_stack.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "platform/trusted_path.h"
#include "ravelo/driver.h"

namespace ravelo::cli {
namespace {

int ModeOf(Subcommand subcommand) {
  switch (subcommand) {
    case Subcommand::kCombine:
      return kModeCombine;
    case Subcommand::kLayer:
      return kModeLayers;
    case Subcommand::kPackage:
      return kModePackage;
    default:
      return kModeEachFile;
  }
}

Job MakeJob(const Options& options, Console& console) {
  const SettingSets sets(options.sets_file);
  if (!sets.problems().empty()) console.Error(sets.problems());
  BatchJobSettings settings{
      .Mode = ModeOf(options.subcommand),
      .LayerPlacement = options.position,
      .PackageCover = options.first_is_cover,
      .LayerFlag = options.repeat_last_page,
      .CombineFlag = options.bookmark_files,
      .SetData = sets.Find(options.set_title),
  };
  // A popup that cannot be shown leaves the options as its Cancel would, and the job goes on.
  if (options.ask && !AskModeOptions(settings)) {
    console.Error(WithLastError("the popup could not be shown") +
                  "; the job goes on with the command line's options");
  }
  return {settings, Passwords(options.password_file), console};
}

// The job would drop these without a word.
bool IsSupported(const std::u16string& source) {
  SetLastError(0);
  if (Batch().IsFileSupported(GetExtension(source).c_str())) return true;
  if (GetLastError() == kModuleNotFound) return false;  // It names the module.
  return Fail(kInvalidParameter, IsPrinterInstalled(kPrinterName)
                                     ? "this kind of file is not supported"
                                     : "this kind of file is not supported (documents need "
                                       "LibreOffice, which is not installed)");
}

// A link that another user put on the way would choose which file the job reads.
bool IsReachedOnTrustedLinks(const std::u16string& source) {
  return static_cast<bool>(OpenOnTrustedLinks(WideToUtf8(source)));
}

// The files that pass the test, which sets the last error for the others. Those are named.
std::vector<std::u16string> SelectSources(const Options& options, Console& console,
                                          bool (*test)(const std::u16string&)) {
  std::vector<std::u16string> sources;
  for (const std::string& file : options.files) {
    if (std::u16string source = Utf8ToWide(file); test(source)) {
      sources.push_back(std::move(source));
    } else {
      console.Error(WithLastError(file));
    }
  }
  return sources;
}

ExitStatus RunJob(Job& job, const Options& options, Console& console,
                  const std::vector<std::u16string>& sources, Job::Destinations destinations) {
  CatchInterruption();
  // Once for the whole job, which spares the PDF tables a thread for each file.
  bool done = false;
  RunOnDeepStack([&] { done = job.Run(sources, std::move(destinations)); });
  if (WasInterrupted()) {
    console.Error(job.results() == 1
                      ? "interrupted; 1 result was written"
                      : fmt::format("interrupted; {} results were written", job.results()));
    return InterruptedStatus();
  }
  return done && sources.size() == options.files.size() ? kAllDone : kSomethingFailed;
}

// Found out before the work is done, not after it.
void CheckOutputFile(const std::string& output) {
  const std::u16string path = Utf8ToWide(output);
  const std::u16string folder = GetFolder(path) + u'.';
  if (GetPathKind(path) == PathKind::kFolder) throw CommandError(output + ": is a folder");
  if (GetPathKind(folder) != PathKind::kFolder) {
    throw CommandError(output + ": its folder does not exist");
  }
  if (!CanWrite(folder)) throw CommandError(output + ": its folder cannot be written");
}

// The job spares its own sources, but never hears of those that are not supported.
void CheckOutputIsNoUnsupportedSource(const Options& options) {
  const std::u16string output = Utf8ToWide(options.output);
  for (const std::string& file : options.files) {
    if (const std::u16string source = Utf8ToWide(file);
        !IsSupported(source) && IsSameFile(source, output)) {
      throw CommandError(options.output + ": the destination is a source that is no PDF");
    }
  }
}

}  // namespace

ExitStatus Convert(const Options& options, Console& console) {
  Job job = MakeJob(options, console);
  const auto sources = SelectSources(options, console, [](const std::u16string& source) {
    return OpenForReading(source) && IsReachedOnTrustedLinks(source) && IsSupported(source);
  });
  if (options.output.empty()) {
    StoredDestinations stored(sources, options.ask);
    return RunJob(job, options, console, sources,
                  [&](const auto& source) { return stored.Next(source); });
  }
  FolderDestinations folder(options.output, options.overwrite, sources);
  return RunJob(job, options, console, sources,
                [&](const auto& source) { return folder.Next(source); });
}

ExitStatus Join(const Options& options, Console& console) {
  Job job = MakeJob(options, console);
  CheckOutputFile(options.output);
  CheckOutputIsNoUnsupportedSource(options);
  // A missing source goes to the job, which names it and joins the others even if only one is left.
  const auto sources = SelectSources(options, console, [](const std::u16string& source) {
    const PathKind kind = GetPathKind(source);
    if (kind == PathKind::kFolder) return FailNoRegularFile(S_IFDIR);
    return (kind == PathKind::kNone || IsReachedOnTrustedLinks(source)) && IsSupported(source);
  });
  if (sources.size() < 2) throw CommandError("combining needs two sources of a supported kind");
  // A new name is held from now on; an existing one, a link of the user's own included, is
  // replaced.
  NameClaims claim;
  {
    const LastErrorKeeper keeper;
    claim.Take(Utf8ToWide(options.output));
  }
  return RunJob(job, options, console, sources,
                [&](const auto&) { return Utf8ToWide(options.output); });
}

}  // namespace ravelo::cli
