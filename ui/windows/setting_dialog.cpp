/*
 * Runs the settings dialog as a transaction on the caller's list of sets. The sets are loaded and
 * backed up, the controls edit them in place, and OK saves them while any other way out restores
 * the backup and loads again. The set list is filled last, since showing a set needs the option
 * controls ready.
 */
#include "ui/windows/setting_dialog.h"

#include <QApplication>

#include "platform/last_error.h"
#include "ravelo/pellix.h"
#include "ui/messages.h"
#include "ui/settings_editors.h"

namespace ravelo {
namespace {

constexpr int kTemplate = 166;

QWidget* HostWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->windowTitle() == "Merivox Corvane!") return window;
  }
  return nullptr;
}

}  // namespace

CSettingDlg::CSettingDlg(SetDlg& handle, Module pellix)
    : MainDialog(kTemplate, HostWindow(), handle.window, std::move(pellix), kPellixHelpSettingSets),
      sets_(handle.sets),
      selected_(handle.selected),
      has_editors_(IsSettingsUiPresent()) {}

bool CSettingDlg::DoModal() {
  sets_.LoadSets();
  // The dialog is where the user can mend them.
  for (const std::u16string& problem : sets_.problems()) {
    ShowMessage(this, problem, MessageKind::kError);
  }
  sets_.BackupSettings();
  if (MainDialog::DoModal()) return true;
  sets_.RestoreBackup();
  sets_.LoadSets();
  return false;
}

void CSettingDlg::OnInitDialog() {
  InitSetList();
  InitOptions();
  RefreshSetList();
}

void CSettingDlg::OnOK() {
  // Takes a name still being typed into the record before the sets are saved.
  EndRename();
  if (sets_.SaveSets()) {
    accept();
  } else {
    ShowLastFileProblem(this, sets_.ini());
  }
}

}  // namespace ravelo
