// The library's side of ui/window_table.h.

#include "platform/last_error.h"
#include "platform/qt/application.h"
#include "ui/window_table.h"
#include "ui/windows/destination_dialog.h"
#include "ui/windows/overlay_dialog.h"
#include "ui/windows/popups.h"
#include "ui/windows/setting_dialog.h"

namespace ravelo {
namespace {

constexpr char kNoDisplay[] = "there is no display";

// Makes a dialog of the arguments and shows it. After OK, `read` takes what it needs.
template <typename Dialog>
bool RunModal(const std::function<void(Dialog&)>& read, auto&&... arguments) {
  bool has_template = false;
  bool confirmed = false;
  const bool has_display = RunInApplication([&] {
    // The dialog is made and destroyed inside this call, so read has to take the results out
    // before the lambda ends.
    Dialog dialog(arguments...);
    has_template = dialog.has_template();
    confirmed = has_template && dialog.DoModal();
    if (confirmed && read) read(dialog);
  });
  // Tested first, since has_template also stays false when there is no display.
  if (!has_display) return Fail(kGeneralFailure, kNoDisplay);
  if (!has_template) return Fail(kFileNotFound, "the language module is missing or damaged");
  // Cancel returns false as well; an error of 0 lets the caller tell it from a failure.
  SetLastError(0);
  return confirmed;
}

bool EditSets(SetDlg& handle, const Module& pellix) {
  return RunModal<CSettingDlg>({}, handle, pellix);
}

bool EditDestination(DestDlg& handle, const Deliveries& deliveries, const Module& pellix) {
  return RunModal<CDestFileDlg>({}, handle, deliveries, pellix);
}

std::optional<OverlayChoice> ChooseOverlay(const ScreenPoint* point, OverlayChoice initial) {
  // Stays empty on Cancel and on failure, because the callback runs after OK alone.
  std::optional<OverlayChoice> chosen;
  RunModal<COverlayDlg>([&](COverlayDlg& dialog) { chosen = dialog.choice(); }, point, initial);
  return chosen;
}

void ShowFormats(const ScreenPoint* point, const std::vector<std::u16string>& lines) {
  const bool has_display = RunInApplication([&] { CSupportDlg(lines).ShowAt(point); });
  SetLastError(has_display ? 0 : kGeneralFailure, has_display ? "" : kNoDisplay);
}

template <typename Dialog>
int Choose(int choice) {
  // The same variable is the dialog's starting choice and its result, so without OK the caller
  // gets back the value it passed in.
  RunModal<Dialog>([&](Dialog& dialog) { choice = dialog.choice(); }, choice);
  return choice;
}

}  // namespace

// The extern gives the table the external linkage that const would take away, and the visibility
// attribute exports it. The entries are positional and must follow the member order of
// WindowTable.
extern "C" __attribute__((visibility("default")))
const WindowTable kWindowTable = {EditSets,    EditDestination,        ChooseOverlay,
                                  ShowFormats, Choose<CCoverSheetDlg>, Choose<CCombineDlg>};

}  // namespace ravelo
