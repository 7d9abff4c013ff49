#include "ui/settings_editors.h"

#include "environment/resource_modules.h"
#include "platform/module.h"
#include "platform/text.h"
#include "ravelo/editors.h"
#include "ui/messages.h"
#include "ui/strings.h"

namespace ravelo {
namespace {

std::u16string SettingsUiPath() { return LocateModule(u"riruvidov.so"); }

Module LoadSettingsUi() { return Module::Load(SettingsUiPath()); }

Module LoadSettingsUiOrComplain(void* owner) {
  Module editors = LoadSettingsUi();
  if (!editors) {
    ShowMessage(owner, FormatText(LoadResString(kStringCannotLoadModule), {SettingsUiPath()}),
                MessageKind::kError);
  }
  return editors;
}

bool EditFile(const char* entry_point, const char16_t* path, void* owner) {
  const Module editors = LoadSettingsUiOrComplain(owner);
  auto* edit = editors.Find<FileEditorProc>(entry_point);
  return edit && edit(path) != 0;
}

}  // namespace

bool IsSettingsUiPresent() { return static_cast<bool>(LoadSettingsUi()); }

bool EditList(const SetList& sets, BatchSetData& set, const ListKind& list, void* owner) {
  const Module editors = LoadSettingsUiOrComplain(owner);
  auto* edit = editors.Find<ListItemEditorProc>(list.editor);
  if (!edit) return false;

  // A set that was written by hand may name no list yet.
  std::u16string path(FieldText(set.*list.path));
  if (path.empty()) path = sets.UserListPath(list);
  if (path.size() >= kMaxPath) return false;

  // The item goes to the editor and back without the file, which only a change of the user's
  // writes: a list that was cut off stays so, and is refused as such.
  int32_t item = set.*list.item;
  if (edit(path.c_str(), sets.DefaultListPath(list).c_str(), &item) == 0) return false;
  CopyToField(set.*list.path, path);
  set.*list.item = item;
  return true;
}

bool EditDocumentInfo(const BatchSetData& set, void* owner) {
  return EditFile("PopDocumentSettingsUIW", set.DocumentInfoIni, owner);
}

bool EditWordSettings(const BatchSetData& set, void* owner) {
  return EditFile("PopWordSettingUIW", set.WordSettingIni, owner);
}

bool IsSecurityItemValid(const BatchSetData& set) {
  const Module editors = LoadSettingsUi();
  auto* is_valid = editors.Find<IsSelectedSecurityItemValidWProc>("IsSelectedSecurityItemValidW");
  return !is_valid || is_valid(set.SecurityIni, set.SecuritySection) != 0;
}

}  // namespace ravelo
