// The options of the selected set.

#include <QCheckBox>
#include <QLineEdit>
#include <QShortcut>
#include <QSlider>
#include <QSpinBox>
#include <algorithm>

#include "environment/installation.h"
#include "environment/resource_modules.h"
#include "platform/qt/line_edit.h"
#include "platform/qt/text.h"
#include "platform/text.h"
#include "ravelo/pellix.h"
#include "ui/messages.h"
#include "ui/pdf_versions.h"
#include "ui/settings_editors.h"
#include "ui/strings.h"
#include "ui/windows/controls.h"
#include "ui/windows/setting_dialog.h"
#include "ui/windows/setting_prompts.h"

namespace ravelo {
namespace {

constexpr int kTipPicture = 108;
constexpr int kTipMilliseconds = 30000;
constexpr int kOpacityDigits = 3;

}  // namespace

const CSettingDlg::ItemChoice CSettingDlg::kItemChoices[] = {
    {kFontList, kFontChoice, kFontButton, false},
    {kCompressionList, kCompressionChoice, kCompressionButton, false},
    {kSecurityList, kSecurityChoice, kSecurityButton, true},
    {kWatermarkList, kWatermarkChoice, kWatermarkButton, true},
};

const std::pair<int, uint8_t BatchSetData::*> CSettingDlg::kFlagBoxes[] = {
    {kFirstPageBox, &BatchSetData::WatermarkFirstPageOnly},
    {kBehindBox, &BatchSetData::WatermarkBehind},
    {kTaggingBox, &BatchSetData::Tagging},
    {kMrcBox, &BatchSetData::Mrc},
    {kSearchableBox, &BatchSetData::Searchable},
    {kGrayscaleBox, &BatchSetData::Grayscale},
    {kWebBox, &BatchSetData::OptimizeForWeb},
    {kDocumentInfoBox, &BatchSetData::UseDocumentInfo},
    {kWordBox, &BatchSetData::UseWordSetting},
};

void CSettingDlg::InitOptions() {
  for (const ItemChoice& choice : kItemChoices) {
    // The signal comes from a choice by the user and not from setCurrentIndex, so refilling a list
    // does not start a change. The captured reference points into the static table and outlives
    // the dialog.
    connect(Item<CDropListEx>(choice.drop_list), &QComboBox::activated, this,
            [this, &choice] { OnItemChosen(choice); });
    OnClick(choice.button, [this, &choice] { EditSection(choice); });
  }
  for (const auto& box : kFlagBoxes) {
    OnClick(box.first, [this, box] {
      // A refusal needs no undoing here, because MayChangeSet has already shown the set again.
      if (!MayChangeSet()) return;
      SelectedSet().*box.second = IsChecked(box.first);
      EnableOptions();
    });
  }
  OnClick(kPellixButton, [this] { OnPellixOptions(); });
  OnClick(kDocumentInfoButton, [this] { EditDocumentInfo(SelectedSet(), this); });
  OnClick(kWordButton, [this] { EditWordSettings(SelectedSet(), this); });

  auto* versions = Item<CDropListEx>(kVersionChoice);
  for (const PdfVersionName& version : PdfVersionNames) versions->addItem(ToQString(version.text));
  versions->setCurrentIndex(-1);
  connect(versions, &QComboBox::activated, this, &CSettingDlg::OnVersionChosen);

  auto* picture = Item<CBitmapStatic>(kSkinPicture);
  picture->SetSkinPicture(kTipPicture);
  // Only a tip with markup is broken into lines.
  picture->setToolTip("<p>" + ResString(kStringVersionTip).toHtmlEscaped() + "</p>");
  picture->setToolTipDuration(kTipMilliseconds);

  InitOpacity();
  HideAbsentFeatures();
}

void CSettingDlg::InitOpacity() {
  auto* edit = Item<QLineEdit>(kOpacityEdit);
  auto* slider = Item<QSlider>(kOpacitySlider);
  auto* spin = Item<QSpinBox>(kOpacitySpin);
  KeepToOneLine(*edit, kOpacityDigits);
  slider->setRange(0, kFullOpacity);
  spin->setRange(0, kFullOpacity);

  connect(slider, &QSlider::valueChanged, this, &CSettingDlg::SetOpacity);
  connect(spin, &QSpinBox::valueChanged, this, &CSettingDlg::SetOpacity);
  connect(edit, &QLineEdit::textEdited, this, [this, edit](const QString& text) {
    const int typed = ParseInt(text.toStdU16String());
    const int cursor = edit->cursorPosition();
    // SetOpacity writes the stored number back into the edit. Typing 05 stores 5 and makes the
    // text 5; as 5 equals the typed number, the lines below put 05 and the cursor back. A number
    // above kFullOpacity is stored clamped, so the two differ and the clamped text stays.
    if (!SetOpacity(typed)) return;
    // Text that is in range stays as it is typed, be it empty.
    if (typed != SelectedSet().WatermarkOpacity) return;
    edit->setText(text);
    edit->setCursorPosition(cursor);
  });
  // The arrows step the spin box while the edit has the focus; its valueChanged then carries the
  // new number through SetOpacity to all three controls.
  new QShortcut(Qt::Key_Up, edit, spin, &QSpinBox::stepUp, Qt::WidgetShortcut);
  new QShortcut(Qt::Key_Down, edit, spin, &QSpinBox::stepDown, Qt::WidgetShortcut);
}

void CSettingDlg::HideAbsentFeatures() {
  if (!Module::Load(GetTaggingPluginPath())) Item(kTaggingBox)->hide();
  for (const int id : {kMrcBox, kSearchableBox, kGrayscaleBox, kPellixButton}) {
    if (!pellix()) Item(id)->hide();
  }
  for (const int id : {kWordBox, kWordButton}) Item(id)->hide();
}

void CSettingDlg::ShowSet() {
  const BatchSetData& set = SelectedSet();
  Item<CDropListEx>(kVersionChoice)->setCurrentIndex(PdfVersionToIndex(set.PdfVersion));
  for (const ItemChoice& choice : kItemChoices) RefreshItemChoice(choice);
  for (const auto& [box, flag] : kFlagBoxes) SetChecked(box, set.*flag);
  // Without a watermark the boxes and the opacity show neutral values, while the record keeps its
  // own. Those come back into view when a watermark is chosen.
  if (set.WatermarkSection == 0) {
    SetChecked(kFirstPageBox, false);
    SetChecked(kBehindBox, false);
  }
  ShowOpacity(set.WatermarkSection == 0 ? kFullOpacity : set.WatermarkOpacity);
  EnableOptions();
}

bool CSettingDlg::MayChangeSet() {
  BatchSetData& set = SelectedSet();
  if (!set.Damaged) return true;
  const std::u16string question =
      FormatText(LoadResString(kStringChangeDamagedSet), {sets_.GetSetTitle(selected_)});
  if (!ShowMessage(this, question, MessageKind::kOkOrCancel)) {
    // The control that was touched may already show the new value, so everything is drawn again
    // from the record.
    ShowSet();
    return false;
  }
  // Cleared before the line is built, since ListLine reads it to decide on the damage mark.
  set.Damaged = 0;
  Item<CTipListBox>(kSetList)->item(selected_)->setText(ListLine(selected_));
  return true;
}

void CSettingDlg::RefreshItemChoice(const ItemChoice& choice) {
  auto* drop_list = Item<CDropListEx>(choice.drop_list);
  drop_list->clear();
  if (choice.is_optional) drop_list->addItem(ResString(kStringNoItem), 0);
  // Items count from 1, and 0 is the entry for none. A blank title gets no line but uses up its
  // number: titles A, blank and C give the data 1 and 3, so a stored 3 still finds C.
  int item = 0;
  for (const std::u16string& title : ItemTitles(SelectedSet(), choice.list)) {
    ++item;
    if (!title.empty()) drop_list->addItem(ToQString(title), item);
  }
  // A stored number without a line gives -1, which leaves the list with nothing chosen.
  drop_list->setCurrentIndex(drop_list->findData(SelectedSet().*choice.list.item));
}

bool CSettingDlg::SetOpacity(int opacity) {
  if (!MayChangeSet()) return false;
  SelectedSet().WatermarkOpacity = std::clamp(opacity, 0, kFullOpacity);
  ShowOpacity(SelectedSet().WatermarkOpacity);
  return true;
}

// Showing a set changes nothing in it, so that a set that is not edited is saved as it was read.
void CSettingDlg::ShowOpacity(int opacity) {
  opacity = std::clamp(opacity, 0, kFullOpacity);
  auto* slider = Item<QSlider>(kOpacitySlider);
  auto* spin = Item<QSpinBox>(kOpacitySpin);
  // Unblocked, setValue would emit valueChanged and run SetOpacity. Merely showing a damaged set
  // would then ask about changing it, and the clamped number would overwrite the stored one.
  const QSignalBlocker quiet_slider(slider);
  const QSignalBlocker quiet_spin(spin);
  Item<QLineEdit>(kOpacityEdit)->setText(QString::number(opacity));
  slider->setValue(opacity);
  spin->setValue(opacity);
}

void CSettingDlg::EnableOptions() {
  const BatchSetData& set = SelectedSet();
  // PDF/A embeds every font and forbids encryption.
  const bool is_pdf_a = PdfVersionFromIndex(PdfVersionToIndex(set.PdfVersion)) < kPdf13;
  Enable({kFontLabel, kFontChoice, kSecurityLabel, kSecurityChoice}, !is_pdf_a);
  Enable({kFontButton, kSecurityButton}, has_editors_ && !is_pdf_a);
  Enable({kCompressionButton, kWatermarkButton}, has_editors_);
  Enable({kOpacityLabel, kOpacityEdit, kOpacitySpin, kOpacitySlider, kFirstPageBox, kBehindBox},
         set.WatermarkSection != 0);
  Enable({kPellixButton}, pellix() && (set.Mrc || set.Searchable));
  Enable({kDocumentInfoButton}, set.UseDocumentInfo);
  Enable({kWordButton}, set.UseWordSetting);
}

void CSettingDlg::OnItemChosen(const ItemChoice& choice) {
  if (!MayChangeSet()) return;
  BatchSetData& set = SelectedSet();
  const int item = Item<CDropListEx>(choice.drop_list)->currentData().toInt();
  // The new item goes in first because IsSecurityItemValid looks at the record. If item 3 replaces
  // 2, is not valid and its editor is not confirmed, former puts 2 back and the list is refilled
  // to match.
  const int former = std::exchange(set.*choice.list.item, item);
  // Lists are told apart by address, which works because ItemChoice holds a reference and not a
  // copy.
  if (&choice.list == &kSecurityList && !IsSecurityItemValid(set) && !EditSection(choice)) {
    set.SecuritySection = former;
    RefreshItemChoice(choice);
  }
  // Brings back the stored boxes and opacity that ShowSet replaces while there is no watermark.
  if (&choice.list == &kWatermarkList && item != 0) ShowSet();
  EnableOptions();
}

bool CSettingDlg::EditSection(const ItemChoice& choice) {
  if (!MayChangeSet() || !EditList(sets_, SelectedSet(), choice.list, this)) return false;
  ShowSet();
  return true;
}

void CSettingDlg::OnVersionChosen(int index) {
  if (!MayChangeSet()) return;
  SelectedSet().PdfVersion = PdfVersionFromIndex(index);
  EnableOptions();
  // The version is already stored, so the answer to the warning does not undo it; OK with the box
  // ticked just stops later warnings.
  if (SelectedSet().PdfVersion < kPdf16 || !sets_.show_compatible_warning()) return;
  CCompatibleWarningDlg warning(this);
  if (warning.DoModal() && warning.do_not_show_again()) sets_.StopCompatibleWarning();
}

void CSettingDlg::OnPellixOptions() {
  const BatchSetData& set = SelectedSet();
  // If ShowSettings is not found, the button does nothing. EnableOptions keeps the button disabled
  // unless Mrc or Searchable is set, so at least one of the two flags goes into the mask.
  if (auto* show = pellix().Find<ShowSettingsProc>("ShowSettings")) {
    show((set.Mrc ? kPellixMrc : 0) | (set.Searchable ? kPellixSearchable : 0),
         static_cast<QWidget*>(this));
  }
}

}  // namespace ravelo
