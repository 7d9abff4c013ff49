#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "host/cli/exit_status.h"

namespace ravelo::cli {

enum class Subcommand {
  kConvert,
  kCombine,
  kLayer,
  kPackage,
  kSets,
  kFormats,
  kSettings,
  kDestination
};

struct Options {
  Subcommand subcommand = Subcommand::kConvert;
  std::vector<std::string> files;
  std::string output;
  bool overwrite = false;
  bool bookmark_files = false;
  int position = 0;
  bool repeat_last_page = false;
  bool first_is_cover = false;
  bool popup = false;

  std::string sets_file;
  std::optional<std::string> set_title;
  std::string password_file;
  bool ask = false;
  bool verbose = false;
  bool quiet = false;
};

// The options, or the exit status after help or a complaint has been printed.
std::variant<Options, ExitStatus> ParseOptions(int argc, char** argv);

}  // namespace ravelo::cli
