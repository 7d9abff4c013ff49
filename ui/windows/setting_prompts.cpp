/*
 * Checks the name of a new set in two stages, with OK disabled while the edit is empty and the
 * trimmed name tested on OK, and shows a warning whose tick box is read after it closes.
 */
#include "ui/windows/setting_prompts.h"

#include <QLineEdit>

#include "environment/resource_modules.h"
#include "platform/qt/line_edit.h"
#include "platform/text.h"
#include "ui/messages.h"
#include "ui/strings.h"

namespace ravelo {
namespace {

constexpr int kNewSettingTemplate = 164;
constexpr int kNameEdit = 1056;

constexpr int kWarningTemplate = 191;
constexpr int kDoNotShowAgainBox = 1026;

}  // namespace

CNewSettingDlg::CNewSettingDlg(const SetList& sets, QWidget* parent)
    : TemplateDialog(kNewSettingTemplate, parent), sets_(sets) {}

void CNewSettingDlg::OnInitDialog() {
  auto* edit = Item<QLineEdit>(kNameEdit);
  KeepToOneLine(*edit, kLongestSetName);
  edit->setFocus();
  Enable({kOkButton}, false);
  connect(edit, &QLineEdit::textChanged, this,
          [this](const QString& text) { Enable({kOkButton}, !text.isEmpty()); });
}

void CNewSettingDlg::OnOK() {
  auto* edit = Item<QLineEdit>(kNameEdit);
  // Three spaces are enough to enable OK but trim to nothing, so the empty check has to come after
  // the trimming.
  edit->setText(edit->text().trimmed());
  name_ = edit->text().toStdU16String();
  // A refused name leaves the dialog open with the trimmed text in the edit, ready to be
  // corrected.
  if (!name_.empty() && !sets_.HasTitle(name_)) return accept();
  const int complaint = name_.empty() ? kStringEmptySetName : kStringSetNameTaken;
  ShowMessage(this, FormatText(LoadResString(complaint), {name_}));
  edit->setFocus();
}

CCompatibleWarningDlg::CCompatibleWarningDlg(QWidget* parent)
    : TemplateDialog(kWarningTemplate, parent) {}

void CCompatibleWarningDlg::OnInitDialog() { move(parentWidget()->pos()); }

bool CCompatibleWarningDlg::do_not_show_again() { return IsChecked(kDoNotShowAgainBox); }

}  // namespace ravelo
