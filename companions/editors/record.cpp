/*
 * Reads and writes the values behind a form as text, and turns them into numbers on the way. Keys
 * of the section for document information take a path of their own, through GetInfoEntry and
 * SetInfoEntry.
 */
#include "companions/editors/record.h"

#include <fmt/core.h>

#include "companions/editors/info_entries.h"
#include "platform/text.h"

namespace ravelo::editors {

std::u16string Record::Get(const Key& key) const {
  return key.section == kInfoSection ? GetInfoEntry(*file_, key.name)
                                     : file_->GetString(SectionOf(key), key.name, key.fallback);
}

// A key that is there but empty counts as its fallback too, so an empty EncryptionLevel reads as
// 40.
std::u16string Record::NumberText(const Key& key) const {
  const std::u16string text = Get(key);
  return text.empty() ? std::u16string(key.fallback) : text;
}

int Record::GetInt(const Key& key) const { return ParseInt(NumberText(key)); }

double Record::GetReal(const Key& key) const { return ParseDouble(NumberText(key)); }

void Record::Set(const Key& key, Text value) const {
  if (key.section == kInfoSection) {
    SetInfoEntry(*file_, key.name, value);
  } else {
    file_->SetString(SectionOf(key), key.name, value);
  }
}

// Whole numbers stay plain up to seven digits: 2560 gives "2560", but 12345678 gives
// "1.234568e+07".
void Record::SetNumber(const Key& key, double value) const {
  // Enough digits for a length to come back from another unit as it was typed.
  Set(key, Utf8ToWide(fmt::format("{:.7g}", value)));
}

}  // namespace ravelo::editors
