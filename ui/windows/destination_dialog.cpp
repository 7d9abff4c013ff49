/*
 * Shows the stored destination settings in the template's controls and writes them back when OK
 * passes its checks. OnInitDialog fills the controls and ends with OnModeChosen, which runs again
 * whenever the user picks a mode and sets what is enabled. The mail box can be checked by the mode
 * or by the user, so wants_mail_ holds the user's part. OnOK reads everything from the controls,
 * and the dialog stays open if the folder check or the save fails.
 */
#include "ui/windows/destination_dialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <algorithm>

#include "environment/resource_modules.h"
#include "platform/last_error.h"
#include "platform/paths.h"
#include "platform/qt/text.h"
#include "ravelo/pellix.h"
#include "ui/messages.h"
#include "ui/strings.h"
#include "ui/windows/controls.h"

namespace ravelo {
namespace {

constexpr int kTemplate = 162;

enum : int {
  kModeChoice = 1011,
  kRuleChoice = 1013,
  kFolderEdit = 1014,
  kBrowseButton = 1015,
  kMailBox = 1016,
  kViewBox = 1017,
  kDeleteSourcesBox = 1024,
};

// The mode is stored with its entry as item data, since entries can be left out and an index would
// not identify it.
constexpr std::pair<int, int> kModeNames[] = {
    {kNamingAsk, kStringChoiceAsk},
    {kNamingBesideSource, kStringChoiceBesideSource},
    {kNamingSaveFolder, kStringChoiceSaveFolder},
    {kNamingMail, kStringChoiceMail},
    {kNamingDms, kStringChoiceDms},
    {kNamingSheafline, kStringChoiceSheafline},
};

// By FileExistRule.
constexpr int kRuleNames[] = {kStringChoiceAskAgain, kStringChoiceOverwrite,
                              kStringChoiceAddNumber};

}  // namespace

// The destination is held by reference, so the handle must outlive the dialog; the deliveries are
// copied.
CDestFileDlg::CDestFileDlg(DestDlg& handle, const Deliveries& deliveries, Module pellix)
    : MainDialog(kTemplate, static_cast<QWidget*>(handle.destination.owner()), handle.window,
                 std::move(pellix), kPellixHelpDestination),
      destination_(handle.destination),
      deliveries_(deliveries) {}

void CDestFileDlg::OnInitDialog() {
  const DestSettings& settings = destination_.settings();

  // Jobs deliver to the temporary folder in a mode whose module is missing, so a stored mode stays
  // as it is until the user picks another.
  auto* modes = Item<CDropListEx>(kModeChoice);
  for (const auto& [mode, name] : kModeNames) {
    if (deliveries_.Allow(mode) || mode == settings.naming_mode) {
      modes->addItem(ResString(name), mode);
    }
  }
  // findData gives -1 for a stored mode that is not in kModeNames, and the first entry is chosen
  // then.
  modes->setCurrentIndex(std::max(modes->findData(settings.naming_mode), 0));
  // The signal comes from the user's picks, not from setCurrentIndex, hence the direct call at the
  // end of this method.
  connect(modes, &QComboBox::activated, this, &CDestFileDlg::OnModeChosen);

  auto* rules = Item<CDropListEx>(kRuleChoice);
  for (const int name : kRuleNames) rules->addItem(ResString(name));
  // The index is the rule's value, here and in OnOK, so the entries of kRuleNames must keep the
  // order of FileExistRule.
  rules->setCurrentIndex(static_cast<int>(settings.file_exist_rule));

  Item<QLineEdit>(kFolderEdit)->setReadOnly(true);
  Item<QLineEdit>(kFolderEdit)->setText(ToQString(settings.save_folder));
  Item(kBrowseButton)->setToolTip(ResString(kStringBrowseTip));
  OnClick(kBrowseButton, [this] { OnBrowse(); });

  // Must be set before OnModeChosen runs, which derives the mail box from it.
  wants_mail_ = settings.mail_delivery;
  OnClick(kMailBox, [this] { wants_mail_ = IsChecked(kMailBox); });
  SetChecked(kViewBox, settings.view_result);
  SetChecked(kDeleteSourcesBox, settings.delete_sources);
  OnClick(kDeleteSourcesBox, [this] { OnDeleteSourcesClicked(); });
  OnModeChosen();
}

int CDestFileDlg::ChosenMode() { return Item<CDropListEx>(kModeChoice)->currentData().toInt(); }

void CDestFileDlg::OnModeChosen() {
  const int mode = ChosenMode();
  Enable({kFolderEdit, kBrowseButton}, mode == kNamingSaveFolder);
  Enable({kRuleChoice, kMailBox}, mode != kNamingMail);
  // With the box clear, picking kNamingMail checks and disables it; picking kNamingAsk next clears
  // it again, because wants_mail_ is still false.
  SetChecked(kMailBox, wants_mail_ || mode == kNamingMail);
}

void CDestFileDlg::OnBrowse() {
  auto* edit = Item<QLineEdit>(kFolderEdit);
  const QString folder =
      QFileDialog::getExistingDirectory(this, ResString(kStringBrowseTip), edit->text());
  // An empty name means that the user cancelled, and the old folder stays.
  if (!folder.isEmpty()) edit->setText(ToQString(WithFinalSeparator(folder.toStdU16String())));
}

void CDestFileDlg::OnDeleteSourcesClicked() {
  // Only switching the option on needs a confirmation; a refusal clears the box again.
  if (!IsChecked(kDeleteSourcesBox)) return;
  const std::u16string question = LoadResString(kStringConfirmDeleteSources);
  SetChecked(kDeleteSourcesBox, ShowMessage(this, question, MessageKind::kYesOrNo));
}

bool CDestFileDlg::CheckSaveFolder(const std::u16string& folder) {
  if (GetPathKind(folder) == PathKind::kFolder) return true;
  if (folder.empty()) {
    ShowMessage(this, LoadResString(kStringNoSaveFolder));
  } else {
    ShowFileProblem(this, kPathNotFound, folder);
  }
  return false;
}

void CDestFileDlg::OnOK() {
  // In the mode kNamingMail the box is checked by force, so mail_delivery is saved as true there
  // whatever wants_mail_ says.
  const DestSettings settings = {
      .naming_mode = ChosenMode(),
      .save_folder = Item<QLineEdit>(kFolderEdit)->text().trimmed().toStdU16String(),
      .file_exist_rule = static_cast<FileExistRule>(Item<CDropListEx>(kRuleChoice)->currentIndex()),
      .mail_delivery = IsChecked(kMailBox),
      .view_result = IsChecked(kViewBox),
      .delete_sources = IsChecked(kDeleteSourcesBox)};
  // The folder is checked only in the mode that uses it; in the others it is saved as it stands.
  if (settings.naming_mode == kNamingSaveFolder && !CheckSaveFolder(settings.save_folder)) return;
  if (destination_.Save(settings)) return accept();
  ShowLastFileProblem(this, destination_.ini());
}

}  // namespace ravelo
