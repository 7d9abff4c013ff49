// The attached files of a merge's sources, on their way into its result.
#pragma once

#include <vector>

#include "pdf/document/attachments.h"
#include "platform/unique_names.h"

namespace ravelo {

// The source's attachments as objects of the target, which does not list them yet. May throw a
// HostError.
std::vector<Attachment> CopyEmbeddedFiles(PDDoc target, PDDoc source);

class AttachmentList {
 public:
  // A key that is taken gets a number; the name that is shown stays.
  void Add(const std::vector<Attachment>& attachments);

  // May throw a HostError.
  void WriteTo(CosDocument document) const;

 private:
  UniqueNames keys_;
  std::vector<Attachment> attachments_;
};

}  // namespace ravelo
