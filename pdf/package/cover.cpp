/*
 * Makes a plain cover page with one sentence, and copies the files attached to a given cover out
 * to disk. The two jobs share no state. Extraction walks the attachments, finds the stream and the
 * shown name of each, and hands both name and temporary file to the caller, who owns them from
 * then on.
 */
#include "pdf/package/cover.h"

#include "environment/narrow_text.h"
#include "environment/temp_names.h"
#include "pdf/document/attachments.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace ravelo {
namespace {

// A4 on its side in points, 842 wide and 595 high; the two edges left out are zero.
constexpr ASFixedRect kA4Landscape{.top = 595 * kFixedOne, .right = 842 * kFixedOne};
constexpr std::string_view kSentence = "Multiple files are bound together in this PDF Package.";
// The sentence is scaled to 24 points and starts 105 points from the left edge and 297 from the
// bottom, about half the page height.
constexpr ASFixedMatrix kSentenceMatrix{
    .a = 24 * kFixedOne, .d = 24 * kFixedOne, .h = 105 * kFixedOne, .v = 297 * kFixedOne};

constexpr size_t kLongestExtension = 32;

// Prefers the Unicode name. The older "F" entry is read as text when it starts with a byte order
// mark and in the ANSI code page otherwise: FE FF 00 41 and a lone 41 both give "A". Without
// either string the name is empty, and the caller falls back on the attachment's key.
std::u16string FileNameOfFilespec(CosObject filespec) {
  if (const CosObject name = filespec.Get("UF"); name.IsString()) {
    return FromPdfText(name.StringValue());
  }
  const CosObject name = filespec.Get("F");
  if (!name.IsString()) return {};
  const std::string bytes = name.StringValue();
  const bool is_marked = bytes.starts_with("\xFE\xFF") || bytes.starts_with("\xFF\xFE");
  return is_marked ? FromPdfText(bytes) : AnsiToWide(bytes.c_str());
}

// Anything but a stream for a specification that only refers to a file elsewhere.
CosObject EmbeddedStream(CosObject filespec) {
  const CosObject streams = filespec.Get("EF");
  return streams.Get(streams.Get("F").IsStream() ? "F" : "UF");
}

// The name comes from the document, so only its extension, which holds no separator, is used.
ScopedPath MakeTempNameWithExtension(const std::u16string& name) {
  return ScopedPath(MakeTempFileName(u"", CutText(GetExtension(name), kLongestExtension)));
}

}  // namespace

void AddPackageCoverPage(PDDoc document) {
  const HostPage page(host::PDDocCreatePage(document, kPDBeforeFirstPage, kA4Landscape));
  // Helvetica-Bold is one of the standard PDF fonts, which viewers supply themselves, so the page
  // can do without an embedded copy.
  const HostPdeObject font(
      host::PDEFontCreateFromSysFont(host::PDFindSysFont(host::ASAtomFromString("Helvetica-Bold"),
                                                         host::ASAtomFromString("Type1")),
                                     kPDEFontDoNotEmbed));
  const HostPdeObject gray(host::PDEColorSpaceCreateFromName(host::ASAtomFromString("DeviceGray")));
  const PDEGraphicState black{.fillColorSpec = {gray.get()},
                              .strokeColorSpec = {gray.get()},
                              .lineWidth = kFixedOne,
                              .miterLimit = 10 * kFixedOne,
                              .flatness = kFixedOne};

  const HostPdeObject text(host::PDETextCreate());
  host::PDETextAdd(text.get(), kSentence.data(), kSentence.size(), font.get(), &black, nullptr,
                   kSentenceMatrix);
  const HostPageContent content(host::PDPageAcquirePDEContent(page.get()));
  host::PDEContentAddElem(content.get(), kPDEAfterLast, text.get());
  // Adding the element changed only the content object; this call writes it back to the page.
  host::PDPageSetPDEContent(page.get(), content.get());
}

bool ExtractCoverAttachments(PDDoc cover, std::vector<ExtractedFile>& files) {
  for (const auto& [key, filespec] : ReadAttachments(CosDocument(cover))) {
    const CosObject stream = EmbeddedStream(filespec);
    // An attachment without embedded bytes is passed over and does not count as a failure.
    if (!stream.IsStream()) continue;
    std::u16string name = FileNameOfFilespec(filespec);
    if (name.empty()) name = key;
    ScopedPath file = MakeTempNameWithExtension(name);
    // The stream is decoded first, so the file gets the plain bytes and not the compressed ones.
    // After a failure, files written earlier stay in `files`.
    if (!file || !WriteFile(file.path(), stream.StreamBytes(kCosStreamDecoded))) return false;
    files.push_back({std::move(name), std::move(file)});
  }
  return true;
}

}  // namespace ravelo
