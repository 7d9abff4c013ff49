/*
 * The C interface to the dialog of setting sets: InitSetDlg loads the sets into a handle that the
 * caller releases with UnInitSetDlg, and the other functions work on that handle. They accept a
 * null handle and answer it with a neutral value.
 */
#include <utility>

#include "environment/siblings.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "ravelo/dialogs.h"
#include "ui/window_table.h"

using namespace ravelo;

SetDlg* InitSetDlg(const char16_t* ini, const char16_t* default_ini) {
  SetList sets(TextOrEmpty(ini), TextOrEmpty(default_ini));
  if (!sets.LoadSets()) return nullptr;
  std::u16string problems;
  for (const std::u16string& problem : sets.problems()) {
    problems += (problems.empty() ? u"" : u"; ") + problem;
  }
  // Problems with single sets do not prevent the dialog: the handle is returned, and the last
  // error carries them joined by semicolons, or is cleared to 0.
  SetLastError(problems.empty() ? 0 : kBufferOverflow, WideToUtf8(problems));
  return new SetDlg{std::move(sets)};
}

void UnInitSetDlg(SetDlg* dialog) { delete dialog; }

int EditIniSet(SetDlg* dialog, void* /*unused*/) {
  return dialog && Windows() && Windows()->edit_sets(*dialog, GetPellixModule());
}

int GetSetCount(SetDlg* dialog) { return dialog ? dialog->sets.count() : 0; }

BatchSetData* GetSetData(SetDlg* dialog, int index) {
  return dialog ? dialog->sets.GetSet(index) : nullptr;
}

char16_t* GetSetName(SetDlg* dialog, int index, char16_t* buffer, int* size) {
  // A null handle has a count of 0, so it is turned away here too.
  if (GetSetCount(dialog) == 0 || !size) return nullptr;
  const std::u16string title = dialog->sets.GetSetTitle(index);
  const int needed = static_cast<int>(title.size()) + 1;
  // A caller can pass a null buffer to learn the size, terminator included: a title of five
  // characters needs 6.
  if (!buffer || *size < needed) {
    *size = needed;
    return nullptr;
  }
  CopyToField(std::span(buffer, needed), title);
  return buffer;
}

void SetSelect(SetDlg* dialog, int index) {
  if (dialog) dialog->selected = index;
}

int GetSelect(SetDlg* dialog) { return dialog ? dialog->selected : -1; }

void SetSetFocus(SetDlg* dialog) {
  if (dialog) dialog->window.Send(WindowRequest::kFocus);
}

void FlashSetDlg(SetDlg* dialog) {
  if (dialog) dialog->window.Send(WindowRequest::kFlash);
}
