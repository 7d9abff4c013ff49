#include "host/pdf/file_source.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>

#include "host/pdf/errors.h"
#include "platform/last_error.h"

namespace ravelo::pdfhost {
namespace {

constexpr qpdf_offset_t kWindowSize = 16 << 10;

}  // namespace

FileSource::FileSource(const Descriptor& file)
    : file_(fcntl(file.get(), F_DUPFD_CLOEXEC, 0)), size_(lseek(file.get(), 0, SEEK_END)) {
  if ((!file_ || size_ < 0) && !FailWithErrno()) ThrowLastError();
}

void FileSource::seek(qpdf_offset_t offset, int whence) {
  const qpdf_offset_t origin = whence == SEEK_END ? size_ : whence == SEEK_CUR ? position_ : 0;
  if (__builtin_add_overflow(origin, offset, &offset) || offset < 0) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (an offset lies outside the file)");
  }
  position_ = offset;
}

size_t FileSource::read(char* bytes, size_t size) {
  last_offset = position_ = std::min(position_, size_);
  size_t done = 0;
  while (done < size) {
    const size_t copied = Ahead().copy(bytes + done, size - done);
    if (copied == 0) break;
    done += copied;
    position_ += static_cast<qpdf_offset_t>(copied);
  }
  return done;
}

qpdf_offset_t FileSource::findAndSkipNextEOL() {
  SkipWhile(false);
  const qpdf_offset_t line_end = position_;
  SkipWhile(true);
  return line_end;
}

void FileSource::SkipWhile(bool line_ends) {
  for (std::string_view bytes = Ahead(); !bytes.empty(); bytes = Ahead()) {
    const size_t stop = line_ends ? bytes.find_first_not_of("\r\n") : bytes.find_first_of("\r\n");
    position_ += static_cast<qpdf_offset_t>(std::min(stop, bytes.size()));
    if (stop != bytes.npos) return;
  }
}

std::string_view FileSource::Ahead() {
  if (position_ >= size_) return {};
  if (position_ < window_start_ || position_ >= window_start_ + std::ssize(window_)) {
    // The parser often steps back a little, so a window begins before the position.
    window_start_ = std::max<qpdf_offset_t>(0, position_ - kWindowSize / 16);
    window_.resize(std::min(kWindowSize, size_ - window_start_));
    if (TEMP_FAILURE_RETRY(pread(file_.get(), window_.data(), window_.size(), window_start_)) !=
        std::ssize(window_)) {
      window_.clear();
      throw Failure(ErrorCode::kFileAccess, "the file cannot be read");
    }
  }
  return std::string_view(window_).substr(position_ - window_start_);
}

}  // namespace ravelo::pdfhost
