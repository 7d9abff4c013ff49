#pragma once

#include "ui/window_table.h"
#include "ui/windows/main_dialog.h"

namespace ravelo {

// The sets on the left (setting_dialog_sets.cpp), the selected set's options on the right
// (setting_dialog_options.cpp). The controls write straight into the set's record.
class CSettingDlg : public MainDialog {
 public:
  CSettingDlg(SetDlg& handle, Module pellix);

  bool DoModal() override;

 protected:
  void OnInitDialog() override;
  void OnOK() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum : int {
    kSetControls = 4030,  // Holds all but OK, Cancel and Help.
    kSetList = 4004,
    kRenameEdit = 4021,
    kNewButton = 4000,
    kDeleteButton = 4001,
    kRestoreButton = 4005,
    kWatermarkChoice = 4014,
    kWatermarkButton = 4015,
    kOpacityLabel = 4023,
    kOpacityEdit = 4017,
    kOpacitySpin = 4022,
    kOpacitySlider = 4018,
    kFirstPageBox = 4019,
    kBehindBox = 4020,
    kSecurityLabel = 1017,
    kSecurityChoice = 4012,
    kSecurityButton = 4013,
    kVersionChoice = 4006,
    kSkinPicture = 1021,
    kFontLabel = 1015,
    kFontChoice = 4008,
    kFontButton = 4009,
    kCompressionChoice = 4010,
    kCompressionButton = 4011,
    kTaggingBox = 4024,
    kMrcBox = 1004,
    kSearchableBox = 1003,
    kGrayscaleBox = 1023,
    kPellixButton = 1007,
    kWebBox = 1022,
    kDocumentInfoBox = 1010,
    kDocumentInfoButton = 1011,
    kWordBox = 4026,
    kWordButton = 4025,
  };

  // The drop list and the edit button of one of the four lists.
  struct ItemChoice {
    const ListKind& list;
    int drop_list;
    int button;
    bool is_optional;
  };
  static const ItemChoice kItemChoices[4];
  static const std::pair<int, uint8_t BatchSetData::*> kFlagBoxes[9];

  bool HasSelection() const { return selected_ >= 0 && selected_ < sets_.count(); }
  // Only while there is a selection; without one, every control that could call it is disabled.
  BatchSetData& SelectedSet() const { return *sets_.GetSet(selected_); }

  void InitSetList();
  void RefreshSetList();
  void DisableSetControls();
  void BeginRename();
  void EndRename();
  void OnNewSet();
  void OnDeleteSet();
  void OnRestoreDefaults();

  void InitOptions();
  void InitOpacity();
  void HideAbsentFeatures();
  void ShowSet();
  // The title as the list shows it: a damaged set is not in use.
  QString ListLine(int index) const;
  // True when the selected set may be changed: a damaged one only when the user agrees, and then
  // it is saved whole. When not, the controls show the set again.
  bool MayChangeSet();
  void RefreshItemChoice(const ItemChoice& choice);
  bool SetOpacity(int opacity);
  void ShowOpacity(int opacity);
  void EnableOptions();
  void OnItemChosen(const ItemChoice& choice);
  bool EditSection(const ItemChoice& choice);
  void OnVersionChosen(int index);
  void OnPellixOptions();

  SetList& sets_;
  int& selected_;
  bool has_editors_;
  bool renaming_ = false;
};

}  // namespace ravelo
