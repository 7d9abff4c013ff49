/*
 * Reads the time limit and the recognition language from the registry, and lets the user pick the
 * language from those that Tesseract lists. Nothing is cached: each call reads the registry anew,
 * so a saved choice counts from the next call on. The dialog's list comes from a Tesseract run,
 * which is itself held to the base time limit.
 */
#include "companions/pellix/module/settings.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "platform/dialogs.h"
#include "platform/last_error.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

constexpr char16_t kKey[] = u"HKCU\\SOFTWARE\\Tavrin\\PDF\\Pellix";
constexpr char16_t kLanguage[] = u"Language";
constexpr char16_t kCaption[] = u"Text Recognition";

// The heading is told by its spaces: "List of available languages (2):" is dropped, while "eng" is
// kept.
std::vector<std::u16string> InstalledLanguages() {
  const auto listing = RunProcess({.arguments = {"tesseract", "--list-langs"}}, BaseTimeLimit());
  std::istringstream lines(listing ? listing->messages : "");
  std::vector<std::u16string> languages;
  for (std::string line; std::getline(lines, line);) {
    // Besides the languages there are a heading and the data that tell a page's orientation.
    if (!line.empty() && line.find(' ') == std::string::npos && line != "osd") {
      languages.push_back(Utf8ToWide(line));
    }
  }
  return languages;
}

}  // namespace

Duration BaseTimeLimit() {
  // Zero or less counts as one second, so that a program gets some time to run.
  return std::chrono::seconds(std::max(1, Registry::Read().GetInt(kKey, u"TimeLimit")));
}

std::string RecognitionLanguage() {
  return WideToUtf8(Registry::Read().GetString(kKey, kLanguage));
}

void ChooseRecognitionLanguage(void* owner_window) {
  const auto complain = [&](const std::u16string& text) {
    ShowMessageBox({kCaption, text, MessageKind::kError, owner_window});
  };
  const std::vector<std::u16string> languages = InstalledLanguages();
  if (languages.empty()) return complain(u"Tesseract, or a language for it, is not installed.");

  // A stored language that is no longer installed is not found, and the dialog then starts at the
  // first one.
  const auto current = std::ranges::find(languages, Utf8ToWide(RecognitionLanguage()));
  const std::optional<int> choice = ShowChoiceDialog(
      {.caption = kCaption,
       .label = u"&Language of the scanned text:",
       .choices = languages,
       .current = current == languages.end() ? 0 : static_cast<int>(current - languages.begin()),
       .owner = owner_window});
  // This dereferences the choice, so it may run only after the test below has shown that there is
  // one.
  const auto store = [&](Registry& registry) { registry.Set(kKey, kLanguage, languages[*choice]); };
  if (choice && !Registry::Update(store)) {
    complain(u"The language could not be saved: " + Utf8ToWide(LastError().detail));
  }
}

}  // namespace ravelo::pellix
