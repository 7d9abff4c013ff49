/*
 * Defines the exported functions that open the editors and ties each to its form. Those that show
 * a dialog go through Edit, which runs inside the application, opens the file and turns the
 * dialog's result into true or false. The Pop functions for lists leave the item out, while the
 * Pick functions pass the caller's on. IsSelectedSecurityItemValidW shows nothing and just reads
 * the list.
 */
#include <functional>

#include "companions/editors/forms.h"
#include "companions/editors/list_dialog.h"
#include "platform/list_files.h"
#include "platform/qt/application.h"
#include "platform/text.h"
#include "ravelo/editors.h"

// A function cannot be defined through a type alias, so the definitions below spell out their
// parameters. Declaring them here first lets the compiler reject one whose return type differs
// from the public type.
RAVELO_API PopFontEmbedSettingUIWProc PopFontEmbedSettingUIW;
RAVELO_API PopCompressionSettingUIWProc PopCompressionSettingUIW;
RAVELO_API PopSecurityUIWProc PopSecurityUIW;
RAVELO_API PopWaterMarkUIWProc PopWaterMarkUIW;
RAVELO_API PickFontEmbedItemWProc PickFontEmbedItemW;
RAVELO_API PickCompressionItemWProc PickCompressionItemW;
RAVELO_API PickSecurityItemWProc PickSecurityItemW;
RAVELO_API PickWaterMarkItemWProc PickWaterMarkItemW;
RAVELO_API PopDocumentSettingsUIWProc PopDocumentSettingsUIW;
RAVELO_API PopWordSettingUIWProc PopWordSettingUIW;
RAVELO_API IsSelectedSecurityItemValidWProc IsSelectedSecurityItemValidW;

namespace ravelo::editors {
namespace {

// Opens the file for `run`, which shows a dialog and returns its answer.
bool Edit(const Form& form, Text path, const std::function<int(EditedFile)>& run) {
  // It stays false both when the user cancels and when the file cannot be opened; in the second
  // case the user has been told why.
  bool saved = false;
  // The lambda writes to `saved` by reference, so it has to finish before RunInApplication
  // returns. Opening happens inside it too, because reporting a failure shows a message box.
  RunInApplication([&] {
    if (std::optional<EditedFile> file = EditedFile::Open(path)) {
      saved = run(std::move(*file)) == QDialog::Accepted;
    } else {
      ReportFailure(form, u"open", path, nullptr);
    }
  });
  return saved;
}

// Without `item`, the list's "CurrentSelection" says what to show first, and gets the pick.
bool EditList(const ListForm& form, const char16_t* path, const char16_t* defaults_path,
              int32_t* item = nullptr) {
  return Edit(form.item, TextOrEmpty(path), [&](EditedFile file) {
    // Open leaves this path empty. It is set before the dialog takes the file over, so that
    // EditedFile::Save can refuse to replace the defaults.
    file.defaults_path = TextOrEmpty(defaults_path);
    return ListDialog(form, std::move(file), item).exec();
  });
}

bool EditRecord(const Form& form, const char16_t* path) {
  return Edit(form, TextOrEmpty(path),
              [&](EditedFile file) { return RecordDialog(form, std::move(file)).exec(); });
}

bool IsUsable(const ListForm& form, const char16_t* path, int number) {
  IniFile list = IniFile::Load(TextOrEmpty(path));
  // The tests run from left to right, so the form's rules are not applied to an item that does not
  // exist or is cut off.
  return HasItem(list, number) && !IsCutOffItem(list, number) &&
         !FindProblem(form.item, Record(list, ItemSection(number)));
}

}  // namespace
}  // namespace ravelo::editors

namespace editors = ravelo::editors;

// The result is 1 when the dialog was accepted and 0 otherwise, as for the other functions here
// that show one.
int PopFontEmbedSettingUIW(const char16_t* list, const char16_t* defaultList) {
  return editors::EditList(editors::kFontList, list, defaultList);
}

int PopCompressionSettingUIW(const char16_t* list, const char16_t* defaultList) {
  return editors::EditList(editors::kCompressionList, list, defaultList);
}

int PopSecurityUIW(const char16_t* list, const char16_t* defaultList) {
  return editors::EditList(editors::kSecurityList, list, defaultList);
}

int PopWaterMarkUIW(const char16_t* list, const char16_t* defaultList) {
  return editors::EditList(editors::kWatermarkList, list, defaultList);
}

// A null `item` makes this the same call as PopFontEmbedSettingUIW.
int PickFontEmbedItemW(const char16_t* list, const char16_t* defaultList, int32_t* item) {
  return editors::EditList(editors::kFontList, list, defaultList, item);
}

int PickCompressionItemW(const char16_t* list, const char16_t* defaultList, int32_t* item) {
  return editors::EditList(editors::kCompressionList, list, defaultList, item);
}

int PickSecurityItemW(const char16_t* list, const char16_t* defaultList, int32_t* item) {
  return editors::EditList(editors::kSecurityList, list, defaultList, item);
}

int PickWaterMarkItemW(const char16_t* list, const char16_t* defaultList, int32_t* item) {
  return editors::EditList(editors::kWatermarkList, list, defaultList, item);
}

// The file is a single record and not a list, so there are no defaults and no item to pass.
int PopDocumentSettingsUIW(const char16_t* file) {
  return editors::EditRecord(editors::kDocumentForm, file);
}

int PopWordSettingUIW(const char16_t* file) {
  return editors::EditRecord(editors::kWordForm, file);
}

int IsSelectedSecurityItemValidW(const char16_t* list, int item) {
  // Item 0 counts as valid without the list being read. Item 2 must exist, be whole and have no
  // problem in its fields.
  return item == 0 || editors::IsUsable(editors::kSecurityList, list, item);
}
