#include "companions/print/pdf_export.h"

#include <fmt/format.h>

#include <algorithm>
#include <regex>

#include "platform/folders.h"
#include "platform/ini_file.h"
#include "platform/last_error.h"

namespace ravelo::office {
namespace {

// LibreOffice writes PDF 1.5, 1.6 and level B of PDF/A. The other versions are labels on these: its
// files use no compressed objects, map all text to Unicode, and are tagged when they are PDF/A. A
// code that no set offers, PDF/A-1a among them, is PDF 1.4, as the module saves it: a set with such
// a code may protect its results, and PDF/A allows no encryption.
struct Version {
  int code;
  int selection;  // The export filter's "SelectPdfVersion".
  std::string_view header;
  char conformance;
};

constexpr Version kVersions[] = {
    {kPdf14, 15, "%PDF-1.4"}, {kPdf13, 15, "%PDF-1.3"}, {kPdf15, 15, "%PDF-1.5"},
    {kPdf16, 16, "%PDF-1.6"}, {kPdf17, 16, "%PDF-1.7"}, {kPdf20, 16, "%PDF-1.7"},
    {kPdfA1b, 1, "", 'B'},    {kPdfA2b, 2, "", 'B'},    {kPdfA2u, 2, "", 'U'},
    {kPdfA3b, 3, "", 'B'},    {kPdfA3u, 3, "", 'U'},
};

const Version& FindVersion(int code) {
  const auto* version = std::ranges::find(kVersions, code, &Version::code);
  return version == std::end(kVersions) ? kVersions[0] : *version;
}

// LibreOffice escapes the title and its like twice in the XMP packet, which PDF/A wants to agree
// with the Info dictionary. Blanks make up for the bytes that go, so no offset in the file changes.
void MendXmpEscapes(std::string& pdf) {
  const size_t start = pdf.rfind("<x:xmpmeta");
  const size_t end = pdf.find("<?xpacket end", start);
  if (end == std::string::npos) return;
  const std::regex escaped_twice("&amp;(amp|apos|gt|lt|quot);");
  std::string packet = std::regex_replace(pdf.substr(start, end - start), escaped_twice, "&$1;");
  packet.resize(end - start, ' ');
  pdf.replace(start, packet.size(), packet);
}

// Labels keep their length too.
void Label(std::string& pdf, const Version& version) {
  constexpr std::string_view kConformanceTag = "<pdfaid:conformance>";
  pdf.replace(0, version.header.size(), version.header);
  if (!version.conformance) return;
  if (const size_t tag = pdf.rfind(kConformanceTag); tag != std::string::npos) {
    pdf[tag + kConformanceTag.size()] = version.conformance;
  }
}

}  // namespace

AddinOptions ReadAddinOptions() {
  const IniFile file = IniFile::Load(UserDataFolder() + kDriverIniFolder + kWordAddinFile);
  if (!file.GetBool(u"General", u"PMFConvert")) return {};
  return {.bookmarks = file.GetBool(u"BOOKMARKS", u"AutoBookmarks"),
          .comments = file.GetBool(u"OTHERS", u"Comments"),
          .tags = file.GetBool(u"TAG", u"AutoTags"),
          .links_to_other_documents = file.GetBool(u"LINKS", u"CrossDocu"),
          .named_destinations = file.GetBool(u"LINKS", u"CrossRef")};
}

std::optional<std::string> ExportPdf(const Document& document, const driver::OutputSettings& output,
                                     const AddinOptions& addin) {
  const Version& version = FindVersion(output.version_code);
  const int quality = std::clamp<int>(output.image_quality, 1, kLosslessImageQuality);
  const bool lossless = quality == kLosslessImageQuality;
  const std::string options[] = {
      ExportOption("SelectPdfVersion", version.selection),
      ExportOption("Quality", quality),
      ExportOption("UseLosslessCompression", lossless),
      ExportOption("ReduceImageResolution", !lossless),
      ExportOption("ExportFormFields", false),
      ExportOption("ExportBookmarks", addin.bookmarks),
      ExportOption("ExportNotes", addin.comments),
      ExportOption("UseTaggedPDF", addin.tags),
      ExportOption("ConvertOOoTargetToPDFTarget", addin.links_to_other_documents),
      ExportOption("ExportBookmarksToPDFDestination", addin.named_destinations),
  };
  std::optional<std::string> pdf =
      document.Export("pdf", fmt::format("{{{}}}", fmt::join(options, ",")));
  if (!pdf) return std::nullopt;
  if (!pdf->ends_with("%%EOF\n")) {
    SetLastError(kGeneralFailure, "LibreOffice wrote only part of the pages");
    return std::nullopt;
  }
  if (version.conformance) MendXmpEscapes(*pdf);
  Label(*pdf, version);
  return pdf;
}

}  // namespace ravelo::office
