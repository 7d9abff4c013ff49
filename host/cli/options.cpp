/*
 * Turns the command line into an Options value, or prints help, the version or a complaint and
 * gives an exit status. ParseOptions builds a CLI11 parser whose options write straight into one
 * local Options, and the callback of the parsed subcommand records which one it was. Shared
 * options sit on the command itself, the others on their subcommands. When parsing throws, CLI11
 * asks the failure message for its text, and Complaint words it from the arguments left over and
 * the subcommands parsed so far.
 */
#include "host/cli/options.h"

#include <CLI/CLI.hpp>

#include "host/cli/console.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

// The job takes the position as a number, in which a leading 0 would be lost.
std::string CheckPosition(const std::string& text) {
  // "5", "10" and "88" pass. "05" does not, since as a number it would be the single digit 5,
  // while "00" passes because it reads as 0, the same as "0".
  const bool valid = !text.empty() && text.size() <= 2 &&
                     text.find_first_not_of("012345678") == text.npos &&
                     (text.front() != '0' || text.back() == '0');
  return valid ? "" : "a position is a digit from 0 to 8, or two such digits from 10 to 88";
}

// CLI11 takes an empty string from a check as approval, and any other text as the complaint.
std::string CheckNotEmpty(const std::string& text) {
  return text.empty() ? "the path is empty" : "";
}

CLI::App& AddSubcommand(CLI::App& app, Options& options, Subcommand subcommand, const char* name,
                        const char* description) {
  CLI::App& added = *app.add_subcommand(name, description);
  // The callback runs only for a subcommand that was parsed. It holds a reference, so the options
  // must outlive the parse.
  added.callback([&options, subcommand] { options.subcommand = subcommand; });
  added.footer("`ravelo --help` lists the options that all subcommands share.");
  return added;
}

CLI::App& AddJoiningSubcommand(CLI::App& app, Options& options, Subcommand subcommand,
                               const char* name, const char* description) {
  CLI::App& added = AddSubcommand(app, options, subcommand, name, description);
  // A negative maximum means no upper limit. With a single source CLI11 throws an
  // ArgumentMismatch, which Complaint turns into "two or more sources are needed".
  added.add_option("FILE", options.files, "Two or more sources")->required()->expected(2, -1);
  // A text of our own takes the place of CLI11's, marker and all.
  added.add_option("-o,--output", options.output, "The result")
      ->option_text("OUT.pdf REQUIRED")
      ->check(CheckNotEmpty)
      ->required();
  return added;
}

void AddJobSubcommands(CLI::App& app, Options& options) {
  CLI::App& convert =
      AddSubcommand(app, options, Subcommand::kConvert, "convert", "Make one PDF of each file");
  convert.add_option("FILE", options.files, "The sources")->required();
  CLI::Option* output =
      convert
          .add_option("-o,--output", options.output,
                      "The folder for the results (default: as `ravelo destination` sets)")
          ->option_text("DIR")
          ->check(CheckNotEmpty);
  // Because of needs(), the flag is refused without -o; results that go where the stored
  // destination settings say are not governed by it.
  convert
      .add_flag("--overwrite", options.overwrite, "Replace a file in place of numbering the result")
      ->needs(output);

  AddJoiningSubcommand(app, options, Subcommand::kCombine, "combine",
                       "Join the files into one PDF, one after the other")
      .add_flag("--bookmark-files", options.bookmark_files, "Give each source a bookmark");

  CLI::App& layer = AddJoiningSubcommand(app, options, Subcommand::kLayer, "layer",
                                         "Lay the files over one another, each on its own layer");
  layer
      .add_option("--position", options.position,
                  "Where pages meet: 0 centre, 1-4 the corners clockwise from the top left,\n"
                  "5-8 the edges clockwise from the top; two digits name a point of the lower\n"
                  "page and one of the upper page")
      ->option_text("N")
      ->check(CheckPosition);
  layer.add_flag("--repeat-last-page", options.repeat_last_page,
                 "Repeat the last page of a shorter source");

  AddJoiningSubcommand(app, options, Subcommand::kPackage, "package",
                       "Bind the files into one PDF package")
      .add_flag("--first-is-cover", options.first_is_cover, "Use the first file as the cover");
}

void AddSettingsSubcommands(CLI::App& app, Options& options) {
  AddSubcommand(app, options, Subcommand::kSets, "sets", "List the setting sets");
  AddSubcommand(app, options, Subcommand::kFormats, "formats", "List what can be converted")
      .add_flag("--popup", options.popup, "Show the list in a window");
  AddSubcommand(app, options, Subcommand::kSettings, "settings",
                "Edit the setting sets in a window");
  AddSubcommand(app, options, Subcommand::kDestination, "destination",
                "Choose in a window where results go without -o");
}

// These belong to the command, but the fallthrough set in ParseOptions lets them follow the
// subcommand too, as in `ravelo convert --quiet FILE`.
void AddSharedOptions(CLI::App& app, Options& options) {
  app.add_option("--sets", options.sets_file, "The setting-set file (default: the user's)")
      ->option_text("INI")
      ->check(CheckNotEmpty);
  // The title is optional, so that leaving the option out, which picks the first set, stays
  // distinct from giving an empty title.
  app.add_option("--set", options.set_title, "The setting set (default: the first)")
      ->option_text("TITLE");
  app.add_option("--password-file", options.password_file,
                 "Passwords to try, one a line (default: ask at a terminal)")
      ->option_text("FILE")
      ->check(CheckNotEmpty);
  app.add_flag(
      "--ask", options.ask,
      "Show the popup of combine, layer or package first;\nconvert without -o asks for each name");
  // The blank keeps the help from saying which flag excludes which.
  CLI::Option* verbose =
      app.add_flag("--verbose", options.verbose, "Show every status message")->option_text(" ");
  // CLI11 records the exclusion on both flags, so declaring it here is enough, whichever comes
  // first on the command line.
  app.add_flag("--quiet", options.quiet, "Show errors only, without a progress line")
      ->option_text(" ")
      ->excludes(verbose);
}

// How often the option that CLI11 names was given, to the command or to its subcommand.
size_t TimesGiven(const CLI::App& app, const std::string& name) {
  // The parsed subcommand is asked before the command, as an option such as --output is known only
  // to the former and one such as --set only to the latter. The first holder that knows the name
  // gives the count.
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  std::vector<const CLI::App*> holders(chosen.begin(), chosen.end());
  holders.push_back(&app);
  for (const CLI::App* holder : holders) {
    if (const CLI::Option* option = holder->get_option_no_throw(name)) return option->count();
  }
  return 0;
}

std::string SubcommandList(const CLI::App& app) {
  std::string list;
  // The empty filter yields all subcommands that were added; without an argument the call would
  // yield only the parsed ones, which are none when this list is needed.
  for (const CLI::App* subcommand : app.get_subcommands({})) {
    list += (list.empty() ? "" : ", ") + subcommand->get_name();
  }
  return "the subcommands are " + list;
}

// CLI11 says that a subcommand is missing before it says which word was not one, and puts an
// unknown option and its value together among the arguments that were not expected.
std::string Complaint(const CLI::App& app, const CLI::Error& error) {
  // Passing true also collects the words left over within subcommands. If there are some, the
  // first of them is the complaint, whatever error was thrown; only without them does the error
  // itself decide.
  const std::vector<std::string> unused = app.remaining(true);
  if (unused.empty()) {
    const auto chosen = app.get_subcommands();
    // CLI11 names the sources by their placeholder, as if it were a file.
    if (!chosen.empty() && std::string_view(error.what()).starts_with("FILE")) {
      const bool joining = dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr ||
                           chosen.front()->get_name() != "convert";
      return chosen.front()->get_name() +
             (joining ? ": two or more sources are needed" : ": a source is needed");
    }
    const std::string_view what = error.what();
    // CLI11 takes an option of one value that was given twice for one that lacks its value.
    if (what.starts_with('-') && dynamic_cast<const CLI::ArgumentMismatch*>(&error)) {
      // The message begins with the option's name and a colon. For `--set A --set B` the name is
      // "--set" and the count 2, so the complaint is "--set: given more than once".
      const std::string name(what.substr(0, what.find(':')));
      return name + (TimesGiven(app, name) > 1 ? ": given more than once" : ": a value is needed");
    }
    // Once a subcommand is known, other errors keep CLI11's own words. Without one, the only thing
    // left to say is that one is required.
    if (!chosen.empty()) return error.what();
    return "a subcommand is required; " + SubcommandList(app);
  }
  // For `ravelo foo a.pdf` the first word left over is "foo", which gives "foo: no such
  // subcommand" and the list. After a valid subcommand the list would not help, so it is left out.
  const std::string& word = unused.front();
  if (word.starts_with('-')) {
    return word + ": no such option" +
           (app.get_subcommands().empty() ? "; " + SubcommandList(app) : "");
  }
  if (app.get_subcommands().empty()) return word + ": no such subcommand; " + SubcommandList(app);
  return word + ": an argument that was not expected";
}

}  // namespace

std::variant<Options, ExitStatus> ParseOptions(int argc, char** argv) {
  Options options;
  CLI::App app("Converts documents, images and PDFs to PDF, in batches.", "ravelo");
  app.set_version_flag("--version", "ravelo " RAVELO_VERSION);
  // A subcommand copies the fallthrough setting from its parent when it is added, so this must
  // come before the subcommands are. Exactly one subcommand has to be given.
  app.fallthrough()->require_subcommand(1);
  app.get_formatter()->column_width(32);  // Room for "-o,--output OUT.pdf REQUIRED".
  app.footer("Each subcommand has options of its own, which `ravelo SUBCOMMAND --help` lists.");
  AddSharedOptions(app, options);
  AddJobSubcommands(app, options);
  AddSettingsSubcommands(app, options);
  // As every other error reads; an argument within it cannot drive the terminal.
  app.failure_message([](const CLI::App* failed, const CLI::Error& error) {
    return "ravelo: " + Printable(Complaint(*failed, error)) +
           "\nRun with --help for more information.\n";
  });

  try {
    app.parse(argc, argv);
    return options;
  } catch (const CLI::ParseError& error) {
    // CLI11 reports help and version requests as exceptions too. exit() prints what belongs to the
    // error and returns 0 for those requests, so they count as success and all else as wrong
    // usage.
    return app.exit(error) == 0 ? kAllDone : kWrongUsage;
  }
}

}  // namespace ravelo::cli
