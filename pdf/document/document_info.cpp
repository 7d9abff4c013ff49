#include "pdf/document/document_info.h"

#include <algorithm>

#include "pdf/document/open.h"
#include "pdf/document/save.h"
#include "pdf/host/cos.h"
#include "platform/ini_file.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr size_t kLongestText = 127;

struct Field {
  std::u16string_view key;
  std::u16string DocumentInfo::*text;
  bool is_info_entry = true;
};

constexpr Field kFields[] = {
    {u"Title", &DocumentInfo::Title},
    {u"Subject", &DocumentInfo::Subject},
    {u"Author", &DocumentInfo::Author},
    {u"Keywords", &DocumentInfo::Keywords},
    {u"Producer", &DocumentInfo::Producer},
    {u"Creator", &DocumentInfo::Creator},
    {u"BaseURL", &DocumentInfo::BaseURL, false},
    {u"Lang", &DocumentInfo::Lang, false},
};

constexpr std::string_view kStandardKeys[] = {
    "Title",    "Author",  "Subject",      "Keywords", "Creator",
    "Producer", "ModDate", "CreationDate", "Trapped",  "GTS_PDFXVersion",
};

// The standards behind these two codes demand a title and their version entry.
bool MustKeepTitle(const DocumentInfo& info) {
  return info.nCompatible == -7 || info.nCompatible == -8;
}

std::vector<std::pair<std::u16string, std::u16string>> ReadDocumentInfoSection(const IniFile& ini) {
  std::vector<std::pair<std::u16string, std::u16string>> pairs;
  for (const std::u16string_view line : ini.SectionLines(u"Document Info")) {
    const size_t equals = line.find(u'=');
    if (equals == line.npos) break;
    pairs.emplace_back(CutText(line.substr(0, equals), kLongestText),
                       CutText(line.substr(equals + 1), kLongestText));
  }
  return pairs;
}

void SetInfoEntry(PDDoc document, std::u16string_view key, const std::u16string& value) {
  if (key.empty() || value.empty()) return;
  const std::string bytes = ToPdfText(value);
  host::PDDocSetInfo(document, WideToUtf8(key).c_str(), bytes.data(), bytes.size());
}

void RemoveInfoEntry(PDDoc document, const char* key) {
  CatchHostError([&] {
    // Writing it empty makes the host forget its other copies of the value.
    if (host::PDDocGetInfo(document, key, nullptr, 0) > 0) {
      host::PDDocSetInfo(document, key, nullptr, 0);
    }
    if (const CosObject entries = CosDocument(document).Info(); entries.IsDict()) {
      entries.Remove(key);
    }
  });
}

void RemoveNonStandardInfo(PDDoc document) {
  IgnoreHostError([&] {
    const CosObject entries = CosDocument(document).Info();
    if (!entries.IsDict()) return;
    for (const auto& [key, value] : entries.Entries()) {
      if (std::ranges::find(kStandardKeys, key) != std::end(kStandardKeys)) continue;
      host::PDDocSetInfo(document, key.c_str(), nullptr, 0);
      entries.Remove(key.c_str());
    }
  });
}

void SetCatalogBaseURL(const CosDocument& cos, const std::u16string& url) {
  if (!cos.Root().Get("URI").IsDict()) cos.Root().Put("URI", cos.NewDict());
  cos.Root().Get("URI").Put("Base", cos.NewString(ToPdfText(url)));
}

void SetCatalogLang(const CosDocument& cos, const std::u16string& language) {
  cos.Root().Put("Lang", cos.NewString(ToPdfText(language)));
}

void AddInfo(const DocumentInfo& info, PDDoc document) {
  for (const Field& field : kFields) {
    if (field.is_info_entry) SetInfoEntry(document, field.key, info.*field.text);
  }
  for (const auto& [key, value] : info.custom_entries) SetInfoEntry(document, key, value);
  const CosDocument cos(document);
  if (!info.BaseURL.empty()) SetCatalogBaseURL(cos, info.BaseURL);
  if (!info.Lang.empty()) SetCatalogLang(cos, info.Lang);
}

void StripInfo(const DocumentInfo& info, PDDoc document) {
  RemoveNonStandardInfo(document);
  if (MustKeepTitle(info)) {
    IgnoreHostError([&] { SetInfoEntry(document, u"Title", info.Title); });
  } else {
    for (const char* key : {"Title", "GTS_PDFXVersion"}) RemoveInfoEntry(document, key);
  }
  for (const char* key : {"Author", "Subject", "Keywords"}) RemoveInfoEntry(document, key);
}

}  // namespace

bool ReadDocumentInfo(DocumentInfo& info, const std::u16string& path) {
  if (!GetFileInfo(path)) return false;
  const IniFile ini = IniFile::Load(path);
  info.custom_entries.clear();
  for (auto& [key, value] : ReadDocumentInfoSection(ini)) {
    const auto* field = std::ranges::find(kFields, key, &Field::key);
    if (field != std::end(kFields)) {
      info.*field->text = std::move(value);
    } else {
      info.custom_entries.emplace_back(std::move(key), std::move(value));
    }
  }
  info.bDoNotAddDocuInfo = ini.GetInt(u"General", u"bDoNotAddDocuInfo") == 1;
  info.nCompatible = ini.GetInt(u"General", u"nCompatible", 1);
  return true;
}

bool ApplyDocumentInfo(const DocumentInfo& info, PDDoc document) {
  if (!document) return Fail(DOCINFO_E_INVALID_ARG);
  if (!info.bDoNotAddDocuInfo) {
    return CatchHostError(DOCINFO_E_SET_FAILED, [&] { AddInfo(info, document); });
  }
  StripInfo(info, document);
  return true;
}

bool ApplyDocumentInfoToFile(const DocumentInfo& info, const std::u16string& path) {
  const PdfDocument document = OpenPdfWithPasswordProcs(path);
  return document && ApplyDocumentInfo(info, document.get()) && SavePdfDocument(document.get());
}

void SetDocInfoProducer(DocumentInfo& info, std::u16string_view producer) {
  info.Producer = CutText(producer, kLongestText);
}

void SetDocInfoCreator(DocumentInfo& info) { info.Creator = kImageWriterName; }

}  // namespace ravelo
