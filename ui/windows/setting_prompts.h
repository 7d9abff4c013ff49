// The two small dialogs that the setting-set dialog opens.
#pragma once

#include <string>

#include "ui/set_list.h"
#include "ui/windows/template_dialog.h"

namespace ravelo {

constexpr int kLongestSetName = 64;

// Asks for a name that no set has.
class CNewSettingDlg : public TemplateDialog {
 public:
  CNewSettingDlg(const SetList& sets, QWidget* parent);

  const std::u16string& name() const { return name_; }

 protected:
  void OnInitDialog() override;
  void OnOK() override;

 private:
  const SetList& sets_;
  std::u16string name_;
};

// Warns that old readers cannot open the newer PDF versions.
class CCompatibleWarningDlg : public TemplateDialog {
 public:
  explicit CCompatibleWarningDlg(QWidget* parent);

  bool do_not_show_again();

 protected:
  void OnInitDialog() override;
};

}  // namespace ravelo
