/*
 * Opens the module's windows and then reads the last error to learn whether they appeared. The
 * three subcommands do so through CheckShown, which throws, while AskModeOptions returns false and
 * lets its caller go on. The combine and cover popups return the new value, but the overlay popup
 * reports through OnPositionPicked, which writes straight into the job's settings.
 */
#include "host/cli/dialog_commands.h"

#include "host/cli/reasons.h"
#include "host/cli/setting_sets.h"
#include "host/cli/stored_destinations.h"
#include "ravelo/dialogs.h"

namespace ravelo::cli {
namespace {

// A window that could not be shown returns as if it was cancelled, but leaves a last error.
ExitStatus CheckShown() {
  if (GetLastError() != 0) throw CommandError(WithLastError("cannot show the window"));
  return kAllDone;
}

void OnPositionPicked(unsigned /*message*/, uintptr_t position, intptr_t repeat, void* context) {
  auto& settings = *static_cast<BatchJobSettings*>(context);
  settings.LayerPlacement = static_cast<int32_t>(position);
  settings.LayerFlag = repeat != 0;
}

}  // namespace

ExitStatus EditSettings(const Options& options) {
  SettingSets sets(options.sets_file);
  sets.Edit(options.set_title);
  return CheckShown();
}

ExitStatus EditDestination() {
  // The handle is released only after CheckShown has read the last error, so releasing it cannot
  // change the outcome.
  const DestinationHandle destination = OpenUserDestination();
  EditNamingMode(destination.get());
  return CheckShown();
}

ExitStatus ShowFormats() {
  PopupSupportDlg(nullptr, nullptr);
  return CheckShown();
}

bool AskModeOptions(BatchJobSettings& settings) {
  const NotifyWindow receiver = {OnPositionPicked, &settings};
  switch (settings.Mode) {
    case kModeCombine:
      settings.CombineFlag = PopupCombineDlg(settings.CombineFlag) != 0;
      break;
    case kModeLayers:
      PopupOverlayDlg(nullptr, settings.LayerPlacement, settings.LayerFlag, &receiver, 0);
      break;
    case kModePackage:
      settings.PackageCover = PopupCoverSheetDlg(settings.PackageCover);
      break;
    default:
      // A mode without a popup returns before the last error is read, so one left from earlier
      // does not count.
      return true;
  }
  return GetLastError() == 0;
}

}  // namespace ravelo::cli
