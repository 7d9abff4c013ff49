#include "pdf/merge/attachment_list.h"

#include <algorithm>

#include "platform/text.h"

namespace ravelo {
namespace {

bool HasAsciiKey(const Attachment& attachment) {
  return std::ranges::all_of(attachment.key, [](char16_t unit) { return unit < 0x7F; });
}

}  // namespace

std::vector<Attachment> CopyEmbeddedFiles(PDDoc target, PDDoc source) {
  std::vector<Attachment> attachments = ReadAttachments(CosDocument(source));
  for (auto& [key, filespec] : attachments) filespec = CosDocument(target).Import(filespec);
  return attachments;
}

void AttachmentList::Add(const std::vector<Attachment>& attachments) {
  for (const auto& [key, filespec] : attachments) {
    attachments_.push_back({Utf8ToWide(keys_.Take(WideToUtf8(key))), filespec});
  }
}

void AttachmentList::WriteTo(CosDocument document) const {
  // Some readers order keys by their bytes and some by their text. The two agree only while all
  // keys are in one encoding.
  const bool ascii = std::ranges::all_of(attachments_, HasAsciiKey);
  std::map<std::string, CosObject> filespecs;
  for (const auto& [key, filespec] : attachments_) {
    filespecs.emplace(ascii ? WideToUtf8(key) : ToUtf16PdfText(key), filespec);
  }
  WriteAttachments(document, filespecs);
}

}  // namespace ravelo
