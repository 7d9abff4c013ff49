// The seam between the exports and their windows. Loading Qt takes longer than converting a small
// file, so the windows are a library of their own, which is loaded when the first one is wanted.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/module.h"
#include "ravelo/dialogs.h"
#include "ui/destination.h"
#include "ui/set_list.h"
#include "ui/window_link.h"

// What stands behind the host's handles.
struct SetDlg {
  ravelo::SetList sets;
  int selected = -1;
  ravelo::WindowLink window;
};

struct DestDlg {
  ravelo::Destination destination;
  ravelo::WindowLink window;
};

namespace ravelo {

struct OverlayChoice {
  int position;
  bool checked;
};

// The library exports this as "kWindowTable". Each entry returns when its window has closed. One
// that cannot be shown counts as cancelled, and sets the last error.
struct WindowTable {
  bool (*edit_sets)(SetDlg&, const Module& pellix);
  bool (*edit_destination)(DestDlg&, const Deliveries&, const Module& pellix);
  std::optional<OverlayChoice> (*choose_overlay)(const ScreenPoint*, OverlayChoice);
  void (*show_formats)(const ScreenPoint*, const std::vector<std::u16string>& lines);
  int (*choose_cover_sheet)(int choice);
  int (*choose_combine)(int checked);
};

// Null, with the last error set, when the library or Qt is not installed.
const WindowTable* Windows();

}  // namespace ravelo
