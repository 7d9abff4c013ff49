#include "pdf/document/attachments.h"

#include <set>

namespace ravelo {

std::vector<Attachment> ReadAttachments(CosDocument document) {
  // A damaged tree may lead back into itself.
  std::set<ASInt32> met;
  const auto is_new = [&](CosObject object) {
    const ASInt32 id = host::CosObjGetID(object);
    return id == 0 || met.insert(id).second;
  };

  std::vector<Attachment> attachments;
  std::vector<CosObject> ahead = {document.Root().Get("Names").Get("EmbeddedFiles")};
  while (!ahead.empty()) {
    const CosObject node = ahead.back();
    ahead.pop_back();
    if (!is_new(node)) continue;
    const std::vector<CosObject> items = node.Get("Names").Items();
    for (size_t i = 1; i < items.size(); i += 2) {
      const CosObject key = items[i - 1];
      if (items[i].IsNull()) continue;
      attachments.push_back({key.IsString() ? FromPdfText(key.StringValue()) : u"", items[i]});
    }
    if (const CosObject kids = node.Get("Kids"); is_new(kids)) {
      const std::vector<CosObject> children = kids.Items();
      ahead.insert(ahead.end(), children.rbegin(), children.rend());
    }
  }
  return attachments;
}

void WriteAttachments(CosDocument document, const std::map<std::string, CosObject>& filespecs) {
  if (filespecs.empty()) return;
  const CosObject pairs = document.NewArray({}, Storage::kIndirect);
  for (const auto& [key, filespec] : filespecs) {
    pairs.Append(document.NewString(key));
    pairs.Append(filespec);
  }
  const CosObject root = document.Root();
  if (!root.Get("Names").IsDict()) root.Put("Names", document.NewDict({}, Storage::kIndirect));
  root.Get("Names").Put("EmbeddedFiles", document.NewDict({{"Names", pairs}}, Storage::kIndirect));
}

}  // namespace ravelo
