// The language module's strings that the settings use.
#pragma once

namespace ravelo {

enum : int {
  kStringProductName = 1,
  kStringCannotLoadModule = 3,  // The module's path.

  kStringChoiceSaveFolder = 64,
  kStringChoiceAsk = 65,
  kStringChoiceBesideSource = 66,
  kStringChoiceMail = 67,
  kStringChoiceDms = 68,
  kStringChoiceSheafline = 138,
  kStringChoiceAskAgain = 69,
  kStringChoiceOverwrite = 70,
  kStringChoiceAddNumber = 71,
  kStringBrowseTip = 91,
  kStringNoSaveFolder = 92,
  kStringPdfFilter = 144,
  kStringConfirmDeleteSources = 150,

  kStringSummaryAsk = 72,
  kStringSummaryBesideSource = 73,
  kStringSummarySaveFolder = 74,
  kStringSummaryMail = 75,
  kStringSummaryAlsoMail = 76,
  kStringSummaryIfExists = 77,
  kStringSummaryAskAgain = 78,
  kStringSummaryOverwrite = 79,
  kStringSummaryAddNumber = 80,
  kStringSummaryView = 81,
  kStringSummaryDeleteSources = 149,

  kStringEmptySetName = 93,
  kStringSetNameTaken = 94,  // The name.
  kStringNoItem = 95,
  kStringConfirmRestore = 96,
  kStringRestoreCaption = 97,
  kStringConfirmDeleteSet = 98,  // The set's title.
  kStringDeleteSetCaption = 99,
  kStringVersionTip = 143,
  kStringDamagedSet = 151,        // The set's title.
  kStringChangeDamagedSet = 152,  // The set's title.
};

}  // namespace ravelo
