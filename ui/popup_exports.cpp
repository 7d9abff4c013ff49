/*
 * Opens the small popup dialogs through the window table and passes their answers back. Without a
 * window table nothing is shown, and the functions that return a value give back the one they
 * received.
 */
#include "ravelo/batch.h"
#include "ravelo/dialogs.h"
#include "ui/supported_formats.h"
#include "ui/window_table.h"

using namespace ravelo;

void PopupOverlayDlg(const ScreenPoint* point, int position, int checked,
                     const NotifyWindow* window, unsigned message) {
  if (!Windows()) return;
  const auto choice = Windows()->choose_overlay(point, {position, checked != 0});
  // The callback is skipped when no choice was made, so the host's values stay as they are.
  if (choice && window && window->pfnMessage) {
    window->pfnMessage(message, choice->position, choice->checked, window->context);
  }
}

void PopupSupportDlg(const ScreenPoint* point, void* /*unused*/) {
  if (!Windows()) return;
  const BatchInterface* batch = GetBatchInterface(u"batchperform");
  Windows()->show_formats(point, SupportedFormatLines(batch->IsFileSupported));
}

int PopupCoverSheetDlg(int choice) {
  return Windows() ? Windows()->choose_cover_sheet(choice) : choice;
}

int PopupCombineDlg(int checked) {
  return Windows() ? Windows()->choose_combine(checked) : checked;
}
