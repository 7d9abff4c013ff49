#pragma once

#include "ui/window_table.h"
#include "ui/windows/main_dialog.h"

namespace ravelo {

// Edits the destination settings, which change only on OK.
class CDestFileDlg : public MainDialog {
 public:
  CDestFileDlg(DestDlg& handle, const Deliveries& deliveries, Module pellix);

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  int ChosenMode();
  void OnModeChosen();
  void OnBrowse();
  void OnDeleteSourcesClicked();
  bool CheckSaveFolder(const std::u16string& folder);

  Destination& destination_;
  Deliveries deliveries_;
  // The user's own choice, which the box does not show while the mode itself sends mail.
  bool wants_mail_ = false;
};

}  // namespace ravelo
