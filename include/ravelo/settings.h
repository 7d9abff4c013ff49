/* What a job is to do. The bytes of these records are fixed. */
#pragma once

#include "ravelo/api.h"

/* The values of BatchSetData.PdfVersion. */
enum {
  kPdfA3u = -6,
  kPdfA3b = -5,
  kPdfA2u = -4,
  kPdfA2b = -3,
  kPdfA1a = -2, /* Not offered, but understood. */
  kPdfA1b = -1,
  kPdf13 = 0,
  kPdf14 = 1,
  kPdf15 = 2,
  kPdf16 = 3,
  kPdf17 = 4,
  kPdf20 = 5,
};

/* A setting set. Each "Section" is the number of an item in the list file named before it, counted
 * from 1, or 0 for none. Flags are 0 or 1. */
typedef struct BatchSetData {
  char16_t Title[kMaxPath];
  char16_t WatermarkIni[kMaxPath];
  int32_t WatermarkSection;
  uint8_t WatermarkBehind;
  uint8_t WatermarkFirstPageOnly;
  int32_t WatermarkOpacity; /* Per cent. */
  char16_t SecurityIni[kMaxPath];
  int32_t SecuritySection;
  char16_t FontIni[kMaxPath];
  int32_t FontSection;
  char16_t CompressionIni[kMaxPath];
  int32_t CompressionSection;
  int32_t PdfVersion;
  uint8_t Tagging;
  uint8_t Mrc;
  uint8_t Searchable;
  char16_t DocumentInfoIni[kMaxPath];
  uint8_t UseDocumentInfo;
  char16_t WordSettingIni[kMaxPath];
  uint8_t UseWordSetting;
  uint8_t OptimizeForWeb;
  uint8_t Grayscale;
  /* Not 0 when the loader found the set cut off or damaged in its file, so that what it asks for,
   * a password above all, cannot be told: a job fails every file of such a set. A record of the
   * host's own has 0 here, as in padding. */
  uint8_t Damaged;
} BatchSetData;

static_assert(offsetof(BatchSetData, WatermarkOpacity) == 1048, "fixed layout");
static_assert(offsetof(BatchSetData, DocumentInfoIni) == 2632, "fixed layout");
static_assert(offsetof(BatchSetData, WordSettingIni) == 3154, "fixed layout");
static_assert(offsetof(BatchSetData, Grayscale) == 3676, "fixed layout");
static_assert(offsetof(BatchSetData, Damaged) == 3677, "fixed layout");
static_assert(sizeof(BatchSetData) == 3680, "fixed layout");

/* The values of BatchJobSettings.Mode. */
enum { kModeEachFile = 0, kModeCombine = 1, kModeLayers = 2, kModePackage = 3 };

typedef struct BatchJobSettings {
  int32_t Mode;
  /* Layers: the point where pages meet. 0 is the centre; 1 to 4 are the corners clockwise from the
   * top left, 5 to 8 the middles of the edges clockwise from the top. Two digits name a point of
   * the lower page and one of the upper page. */
  int32_t LayerPlacement;
  /* Package: 0 for the shipped cover, anything else to make the first source the cover. */
  int32_t PackageCover;
  /* Layers: repeat the last page of a source that is shorter than the others. */
  uint8_t LayerFlag;
  /* Combine: hang each source's bookmarks under one that is named after the source. */
  uint8_t CombineFlag;
  BatchSetData SetData;
} BatchJobSettings;

static_assert(offsetof(BatchJobSettings, SetData) == 16, "fixed layout");
static_assert(sizeof(BatchJobSettings) == 3696, "fixed layout");
