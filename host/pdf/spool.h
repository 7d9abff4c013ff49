#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>

#include "platform/descriptor.h"

namespace ravelo::pdfhost {

// Holds the data of all streams that are made in, or copied into, one document: the newest few
// megabytes in memory, the rest in a temporary file without a name. So a document of any size costs
// little memory and at most one more descriptor.
class Spool : public std::enable_shared_from_this<Spool> {
 public:
  using Writer = std::function<void(Pipeline&)>;

  // Makes what `write` produces now the stored bytes of the stream, whose filters stay.
  void Fill(QPDFObjectHandle stream, const Writer& write);

 private:
  class Inlet;

  uint64_t size() const { return bytes_in_file_ + newest_.size(); }
  void Append(std::string_view bytes);
  void Pipe(uint64_t begin, uint64_t end, Pipeline& out) const;

  Descriptor file_;
  uint64_t bytes_in_file_ = 0;
  std::string newest_;
};

}  // namespace ravelo::pdfhost
