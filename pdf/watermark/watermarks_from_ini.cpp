#include "pdf/watermark/watermarks_from_ini.h"

#include <algorithm>

#include "environment/temp_names.h"
#include "pdf/document/open.h"
#include "pdf/host/guarded_call.h"
#include "pdf/image/image_converter.h"
#include "pdf/watermark/page_drawing.h"
#include "pdf/watermark/page_form.h"
#include "pdf/watermark/watermark_interface.h"
#include "pdf/watermark/watermark_settings.h"
#include "platform/file_types.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scoped_path.h"
#include "platform/text.h"

namespace ravelo {
namespace {

WatermarkHandle CreatePlacedWatermark(WatermarkType type, const WatermarkPlacement& placement,
                                      const WatermarkChoices& choices) {
  WatermarkHandle handle = CreateWatermark(type);
  SetWatermarkPageRange(handle, choices.firstPageOnly ? u"0-0" : u"");
  SetWatermarkBackground(handle, choices.behind);
  SetWatermarkOpacity(handle, choices.opacity);
  if (placement.bCrossPageWatermark) {
    SetCrossPageWatermark(handle, true);
    SetCrossPageBinding(handle, placement.Binding);
    SetCrossPageUnit(handle, placement.Unit);
    SetCrossPageClearance(handle, placement.Clearance);
    SetCrossPagePosition(handle, placement.Position);
    SetCrossPageDuplex(handle, placement.Duplex);
  } else {
    SetWatermarkAnchor(handle, placement.Anchor);
    SetWatermarkUnit(handle, placement.Unit);
    SetWatermarkXOffset(handle, placement.XOffset);
    SetWatermarkYOffset(handle, placement.YOffset);
  }
  return handle;
}

bool RequestTextWatermark(WatermarkList& list, PDDoc document, const WatermarkSetting& item,
                          const WatermarkChoices& choices) {
  const auto& text = std::get<WatermarkTextSetting>(item.content);
  WatermarkHandle handle = CreatePlacedWatermark(kTextWatermark, item.placement, choices);
  SetTextOutlineOnly(handle, text.bOutlineOnly);
  SetWatermarkText(handle, text.Text);
  SetWatermarkRotation(handle, text.TextAngle);
  SetTextColor(handle, text.TextColor);
  SetTextFont(handle, text.TextFont);
  SetTextSize(handle, text.TextSize);
  SetTextStyle(handle, text.TextStyle);
  return ApplyWatermark(document, handle, &list) == kWatermarkDone;
}

// The document is null when the file cannot be used.
PdfDocument OpenSource(int type, const std::u16string& path, WatermarkPictures& pictures) {
  if (type == kPdfPageItem || ListsType(kPdfTypes, GetExtension(path))) {
    return OpenPdfWithPasswordProcs(path);
  }
  const std::u16string& converted = pictures.Convert(path);
  return converted.empty() ? nullptr : OpenPdfWithPasswordProcs(converted);
}

// The reason is shown after the name of the result, so it has to say which file it is about.
bool FailWithSource(const std::u16string& path) {
  auto [code, reason] = LastError();
  if (code == PDFOPEN_E_BAD_PASSWORD) reason = "it is protected by a password";
  if (reason.empty()) reason = WideToUtf8(GetSystemErrorText(code));
  return Fail(code, WideToUtf8(path) + ": " + (reason.empty() ? "it cannot be read" : reason));
}

bool RequestImageWatermark(WatermarkList& list, PDDoc document, const WatermarkSetting& item,
                           const WatermarkChoices& choices, WatermarkFiles& files) {
  const auto& image = std::get<WatermarkImageSetting>(item.content);
  if (image.FileName.empty()) return Fail(kFileNotFound, "its item names no file");
  const int page = std::max(image.PageIdentifier, 0) - 1;
  const bool marked_area_only = image.bMarkedAreaOnly;
  if (const Error* known = files.sources.KnownFailure(image.FileName, page, marked_area_only)) {
    return Fail(*known);
  }
  const PdfDocument source = OpenSource(item.type, image.FileName, files.pictures);
  if (!source) return FailWithSource(image.FileName);

  WatermarkHandle handle = CreatePlacedWatermark(kImageWatermark, item.placement, choices);
  SetImageUnit(handle, item.placement.Unit);
  // The interface's own default size, 0, would draw nothing.
  if (SetImageWidth(handle, image.Width) != kWatermarkDone) {
    SetImageWidth(handle, kDefaultPictureSize);
  }
  if (SetImageHeight(handle, image.Height) != kWatermarkDone) {
    SetImageHeight(handle, kDefaultPictureSize);
  }
  SetImageCoverWholePage(handle, image.bCoverWholePage);
  SetImageKeepRatio(handle, image.bKeepRatio);
  SetImageMarkedAreaOnly(handle, marked_area_only);
  SetWatermarkRotation(handle, image.Rotation);
  if (SetImageSourcePage(handle, source.get(), page) != kWatermarkDone) {
    SetLastError(GetLastError(), "there is no page " + std::to_string(image.PageIdentifier));
    return FailWithSource(image.FileName);
  }
  return files.sources.CanCopy(image.FileName, source.get(), page, marked_area_only) &&
         (ApplyWatermark(document, handle, &list) == kWatermarkDone ||
          FailWithSource(image.FileName));
}

}  // namespace

const std::u16string& WatermarkPictures::Convert(const std::u16string& picture) {
  auto [found, is_new] = converted_.try_emplace(picture);
  Converted& converted = found->second;
  if (is_new) {
    if (IsImageFile(picture.c_str())) {
      ScopedPath pdf(MakeTempFileName(u"Kbt", u".pdf"));
      const ImageConverterGuard converter(CreateImageConverter());
      if (pdf && ConvertImage(converter.get(), picture.c_str(), nullptr, pdf.path().c_str())) {
        converted.pdf = std::move(pdf);
      }
    } else if (OpenForReading(picture)) {
      SetLastError(IMG_E_UNSUPPORTED_IMAGE, "it is not a picture");
    }
    if (!converted.pdf) converted.failure = LastError();
  }
  if (!converted.pdf) Fail(converted.failure);
  return converted.pdf.path();
}

const Error* WatermarkSources::KnownFailure(const std::u16string& path, int page,
                                            bool marked_area_only) const {
  const auto verdict = verdicts_.find({path, page, marked_area_only});
  return verdict != verdicts_.end() && verdict->second.code != 0 ? &verdict->second : nullptr;
}

// The copy goes to a document of its own, which takes it away again.
bool WatermarkSources::CanCopy(const std::u16string& path, PDDoc source, int page,
                               bool marked_area_only) {
  const auto [verdict, first_time] = verdicts_.try_emplace({path, page, marked_area_only});
  if (first_time) {
    const bool copied = CatchHostError(WMARK_E_EXCEPTION, [&] {
      const PdfDocument scratch(host::PDDocCreate());
      CopyPageToForm(scratch.get(), source, page, marked_area_only);
    });
    IgnoreHostError([&] { host::CosDocClearCopyCache(host::PDDocGetCosDoc(source)); });
    if (!copied) {
      FailWithSource(path);
      verdict->second = LastError();
    }
  }
  return verdict->second.code == 0 || Fail(verdict->second);
}

bool ApplyWatermarksFromIni(WatermarkList& list, PDDoc document, std::u16string_view ini,
                            int section, const WatermarkChoices& choices, WatermarkFiles& files,
                            const std::function<void()>& on_left_out) {
  const std::vector<WatermarkSetting> items = ReadWatermarkList(IniFile::Load(ini), section);
  if (items.empty()) {
    const std::string named = "the watermark list \"" + WideToUtf8(ini) + "\"";
    if (OpenForReading(ini))
      return Fail(kFileNotFound,
                  named + " has no item " + std::to_string(section) + " that can be used");
    return Fail(kFileNotFound, named + (IsFile(ini) ? " cannot be read" : ": " + WhyNoFile(ini)));
  }
  const PendingChanges changes(document);
  for (const WatermarkSetting& item : items) {
    const bool made = item.type == kTextItem
                          ? RequestTextWatermark(list, document, item, choices)
                          : RequestImageWatermark(list, document, item, choices, files);
    if (!made) on_left_out();
  }
  return true;
}

}  // namespace ravelo
