// The `ravelo` command is an ordinary host: it hands the module its tables and uses its exports.
#include <fmt/core.h>

#include <csignal>

#include "host/cli/console.h"
#include "host/cli/dialog_commands.h"
#include "host/cli/formats.h"
#include "host/cli/job_commands.h"
#include "host/cli/options.h"
#include "host/cli/reasons.h"
#include "host/cli/setting_sets.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/machine.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "ravelo/batch.h"
#include "ravelo/pdf_host.h"

namespace ravelo::cli {
namespace {

// The module works on without its language and skin modules, but its messages are then empty.
struct ModuleBinding {
  explicit ModuleBinding(Console& console) {
    BatchInitial(GetCoreTable());
    if (GetLastError() != 0) console.Error(ReasonInWords(LastError()));
  }
  ~ModuleBinding() { BatchRelease(); }
};

ExitStatus ListSets(const Options& options, Console& console) {
  const SettingSets sets(options.sets_file);
  if (!sets.problems().empty()) console.Error(sets.problems());
  for (const std::string& title : sets.Titles()) fmt::print("{}\n", Printable(title));
  return kAllDone;
}

ExitStatus Run(const Options& options, Console& console) {
  // Settings and state that another user could have planted are not to be used at all.
  if (!CheckUserFolders()) throw CommandError(ReasonInWords(LastError()));
  if (!Registry::CheckUserValues()) console.Error(ReasonInWords(LastError()));
  const ModuleBinding binding(console);
  switch (options.subcommand) {
    case Subcommand::kConvert:
      return Convert(options, console);
    case Subcommand::kCombine:
    case Subcommand::kLayer:
    case Subcommand::kPackage:
      return Join(options, console);
    case Subcommand::kSets:
      return ListSets(options, console);
    case Subcommand::kFormats:
      return options.popup ? ShowFormats() : ListFormats();
    case Subcommand::kSettings:
      return EditSettings(options);
    case Subcommand::kDestination:
      return EditDestination();
  }
  return kWrongUsage;
}

}  // namespace
}  // namespace ravelo::cli

int main(int argc, char** argv) {
  using namespace ravelo::cli;

  ravelo::ContainOwnMemory();
  // Passwords, and the documents that they open, stay out of core files.
  ravelo::ForbidCoreDumps();
  // A closed pipe or a file that may not grow is a failed write, not the end of the batch.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);

  const auto parsed = ParseOptions(argc, argv);
  if (const auto* status = std::get_if<ExitStatus>(&parsed)) return *status;
  const Options* options = std::get_if<Options>(&parsed);

  Console console(options->verbose, options->quiet);
  try {
    return Run(*options, console);
  } catch (const CommandError& error) {
    console.Error(error.what());
    return error.status();
  } catch (const std::bad_alloc&) {
    console.Error(ReasonInWords({ravelo::kNotEnoughMemory}));
    return kSomethingFailed;
  } catch (const std::exception& error) {
    console.Error(error.what());
    return kSomethingFailed;
  }
}
