#pragma once

#include <qpdf/InputSource.hh>
#include <string>
#include <string_view>

#include "platform/descriptor.h"

namespace ravelo::pdfhost {

// A file for qpdf to read. Its parser seeks after every token, which with qpdf's own file source is
// a system call each time, and half of all the time that parsing takes.
class FileSource : public InputSource {
 public:
  // Keeps a descriptor of its own.
  explicit FileSource(const Descriptor& file);

  const std::string& getName() const override { return name_; }
  qpdf_offset_t tell() override { return position_; }
  void seek(qpdf_offset_t offset, int whence) override;
  void rewind() override { position_ = 0; }
  void unreadCh(char) override { --position_; }
  size_t read(char* bytes, size_t size) override;
  qpdf_offset_t findAndSkipNextEOL() override;

 private:
  // Some of the bytes from the position on; none only at the end.
  std::string_view Ahead();
  void SkipWhile(bool line_ends);

  const std::string name_ = "PDF";
  Descriptor file_;
  qpdf_offset_t size_;
  qpdf_offset_t position_ = 0;
  qpdf_offset_t window_start_ = 0;
  std::string window_;
};

}  // namespace ravelo::pdfhost
