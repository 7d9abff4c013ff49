#pragma once

#include <memory>
#include <string_view>
#include <utility>

#include "host/pdf/handles.h"
#include "host/pdf/streams.h"

namespace ravelo::pdfhost {

// A read stream over bytes that the caller keeps alive, or that `owner` does.
class MemoryStream : public ASStmRec {
 public:
  explicit MemoryStream(std::string_view bytes, std::shared_ptr<void> owner = {})
      : rest_(bytes), owner_(std::move(owner)) {}

  size_t Read(char* buffer, size_t size) override {
    const size_t copied = rest_.copy(buffer, size);
    rest_.remove_prefix(copied);
    return copied;
  }

  void Drain(Pipeline& out) override {
    out.write(rest_.data(), rest_.size());
    rest_ = {};
  }

  void DrainDeflated(Pipeline& out) override { Deflate(out, std::exchange(rest_, {})); }

 private:
  std::string_view rest_;
  std::shared_ptr<void> owner_;
};

}  // namespace ravelo::pdfhost
