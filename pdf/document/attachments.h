// The files that are attached to a document as a whole. Every call may throw a HostError.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "pdf/host/cos.h"

namespace ravelo {

struct Attachment {
  std::u16string key;  // In the name tree. The name that is shown is the file specification's.
  CosObject filespec;
};

// In the order of the name tree, however deep that is.
std::vector<Attachment> ReadAttachments(CosDocument document);

// Gives a new document its attachments. Viewers find them by binary search, so the map, whose keys
// are the bytes of PDF text strings, keeps them sorted and unique.
void WriteAttachments(CosDocument document, const std::map<std::string, CosObject>& filespecs);

}  // namespace ravelo
