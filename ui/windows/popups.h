// The popups but for the position picker.
#pragma once

#include <string>
#include <vector>

#include "ravelo/dialogs.h"
#include "ui/windows/template_dialog.h"

namespace ravelo {

// A note with the supported formats. It does without its template if it must.
class CSupportDlg : public TemplateDialog {
 public:
  explicit CSupportDlg(const std::vector<std::u16string>& lines);

  // Returns after Escape or a click elsewhere. Without a point it appears at the mouse.
  void ShowAt(const ScreenPoint* point);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
};

class CCoverSheetDlg : public TemplateDialog {
 public:
  explicit CCoverSheetDlg(int choice);

  // -1 while no button is chosen.
  int choice();
};

class CCombineDlg : public TemplateDialog {
 public:
  explicit CCombineDlg(int checked);

  int choice();
};

}  // namespace ravelo
