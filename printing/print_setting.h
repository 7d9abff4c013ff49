#pragma once

#include <string>

namespace ravelo {

// The names by which a PDF printer driver is reached.
class IPrintSetting {
 public:
  virtual ~IPrintSetting() = default;

  virtual std::u16string GetPrinterName() const = 0;
  virtual std::u16string GetDriverKey() const = 0;
  virtual std::u16string GetDriverSettingsKey() const = 0;
  virtual std::u16string GetPrintProgID() const = 0;
  virtual std::u16string GetWriteIniEventName() const = 0;
  virtual std::u16string GetSetDefaultEventName() const = 0;
  virtual std::u16string GetGeneralIniName() const = 0;
  virtual std::u16string GetCompressionIniName() const = 0;
  virtual std::u16string GetFontEmbedIniName() const = 0;
  virtual std::u16string GetDestinationIniName() const = 0;
  // The user's folder, or the one that all users share, with a final separator.
  virtual std::u16string GetIniFolder(bool per_user) const = 0;
};

class TavrinPrintSetting final : public IPrintSetting {
 public:
  std::u16string GetPrinterName() const override;
  std::u16string GetDriverKey() const override;
  std::u16string GetDriverSettingsKey() const override { return GetDriverKey() + u"\\Settings"; }
  std::u16string GetPrintProgID() const override;
  std::u16string GetWriteIniEventName() const override { return u"Tavrin PDF Driver Write INI"; }
  std::u16string GetSetDefaultEventName() const override {
    return u"Set Default Tavrin PDF Driver";
  }
  std::u16string GetGeneralIniName() const override { return u"TavrinGeneral.ini"; }
  std::u16string GetCompressionIniName() const override { return u"TavrinCompression.ini"; }
  std::u16string GetFontEmbedIniName() const override { return u"TavrinFontEmbed.ini"; }
  std::u16string GetDestinationIniName() const override { return u"TavrinDestination.ini"; }
  std::u16string GetIniFolder(bool per_user) const override;
};

}  // namespace ravelo
