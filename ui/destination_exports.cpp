/*
 * The C interface to the destination dialog: handles are created, queried and destroyed here, and
 * the work is passed to the Destination within each. A mutex guards the set of live handles, which
 * InitDestDlg fills and UnInitDestDlg empties. The queries answer a null handle with the defaults
 * of DestSettings.
 */
#include <mutex>
#include <set>

#include "environment/siblings.h"
#include "platform/text.h"
#include "ravelo/dialogs.h"
#include "ui/window_table.h"

using namespace ravelo;

namespace {

std::mutex live_mutex;
std::set<DestDlg*> live_handles;

DestSettings SettingsOf(const DestDlg* dialog) {
  return dialog ? dialog->destination.settings() : DestSettings();
}

}  // namespace

DestDlg* InitDestDlg(const char16_t* ini, void* parent) {
  auto* dialog = new DestDlg{Destination(TextOrEmpty(ini), parent)};
  const std::lock_guard lock(live_mutex);
  live_handles.insert(dialog);
  return dialog;
}

int UnInitDestDlg(DestDlg* dialog) {
  const std::lock_guard lock(live_mutex);
  // The pointer is looked up before it is followed, so a handle that has already been released
  // gives false and is not deleted twice.
  if (live_handles.erase(dialog) == 0) return false;
  delete dialog;
  return true;
}

int EditNamingMode(DestDlg* dialog) {
  return dialog && Windows() &&
         Windows()->edit_destination(*dialog, Deliveries::Probe(), GetPellixModule());
}

char16_t* GetDestPath(DestDlg* dialog, const char16_t* source, char16_t* buffer, int size,
                      const void* ask) {
  if (!buffer || size <= 0) return buffer;
  const std::u16string path =
      dialog ? dialog->destination.ComputeDestPath(TextOrEmpty(source), ask, size - 1) : u"";
  CopyToField(std::span(buffer, size), path);
  return buffer;
}

char16_t* GetNamingString(DestDlg* dialog, char16_t* buffer, int size) {
  // The summary is built even without a buffer, because building it also stops the settings from
  // being reread.
  const std::u16string summary = dialog ? dialog->destination.BuildNamingString() : u"";
  if (buffer && size > 0) CopyToField(std::span(buffer, size), summary);
  return buffer;
}

int GetNamingMode(DestDlg* dialog) { return SettingsOf(dialog).naming_mode; }

int IsAutoView(DestDlg* dialog) { return SettingsOf(dialog).view_result; }

int IsSendEMail(DestDlg* dialog) {
  // Mail can be an addition to another mode or the mode itself.
  return SettingsOf(dialog).mail_delivery || GetNamingMode(dialog) == kNamingMail;
}

int IsSaveResultToDMS(DestDlg* dialog) { return GetNamingMode(dialog) == kNamingDms; }

int IsSendResultToSheafline(DestDlg* dialog) { return GetNamingMode(dialog) == kNamingSheafline; }

int IsDeleteSourceFiles(DestDlg* dialog) { return SettingsOf(dialog).delete_sources; }

void SetDestFocus(DestDlg* dialog) {
  if (dialog) dialog->window.Send(WindowRequest::kFocus);
}

void FlashDestDlg(DestDlg* dialog) {
  if (dialog) dialog->window.Send(WindowRequest::kFlash);
}
