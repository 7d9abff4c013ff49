#pragma once

#include <qpdf/InputSource.hh>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace ravelo::pdfhost {

// A file as qpdf reads it. qpdf seeks back and forth around every token, which costs its own file
// source a system call each time; this one only moves a number inside a window.
class FileSource : public InputSource {
 public:
  explicit FileSource(Descriptor file);

  // The first or last bytes of the file, at most that many.
  std::string Head(size_t size) const;
  std::string Tail(size_t size) const;

  const std::string& getName() const override;
  qpdf_offset_t tell() override { return position_; }
  void seek(qpdf_offset_t offset, int whence) override;
  void rewind() override { position_ = 0; }
  size_t read(char* bytes, size_t size) override;
  void unreadCh(char) override { position_ -= position_ > 0 ? 1 : 0; }
  qpdf_offset_t findAndSkipNextEOL() override;

 private:
  size_t ReadAt(qpdf_offset_t offset, char* bytes, size_t size) const;
  std::string BytesAt(qpdf_offset_t offset, size_t size) const;
  // The bytes from the position on that are at hand; none only at the end of the file.
  std::string_view Ahead();

  Descriptor file_;
  qpdf_offset_t size_;
  qpdf_offset_t position_ = 0;
  qpdf_offset_t window_start_ = 0;
  std::string window_;
};

}  // namespace ravelo::pdfhost
