/*
 * Serves small reads from an 8 KiB window over the file. Seeking only changes position_; Ahead
 * loads a new window once the position has left the old one, and read and findAndSkipNextEOL take
 * their bytes from there. Reads of a window's size or more go straight into the caller's buffer.
 * Bytes are fetched with pread, so the descriptor's own offset does not matter.
 */
#include "host/pdf/file_source.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "host/pdf/errors.h"

namespace ravelo::pdfhost {
namespace {

constexpr size_t kWindowSize = 8 << 10;
constexpr char kLineEnds[] = "\r\n";

}  // namespace

// file_ is declared before size_ and so is filled first, which the lseek depends on.
FileSource::FileSource(Descriptor file)
    : file_(std::move(file)), size_(lseek(file_.get(), 0, SEEK_END)) {}

std::string FileSource::Head(size_t size) const { return BytesAt(0, size); }

std::string FileSource::Tail(size_t size) const {
  return BytesAt(std::max<qpdf_offset_t>(0, size_ - static_cast<qpdf_offset_t>(size)), size);
}

const std::string& FileSource::getName() const {
  static const std::string name = "PDF";
  return name;
}

void FileSource::seek(qpdf_offset_t offset, int whence) {
  const qpdf_offset_t origin = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? position_ : size_;
  // Tested before adding, so that the sum cannot overflow. From origin 100, an offset of -100
  // leads to 0 and -101 throws. A place past the end is accepted, and reading there gives nothing.
  if (offset < -origin || offset > std::numeric_limits<qpdf_offset_t>::max() / 2 - origin) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (it points outside the file)");
  }
  position_ = origin + offset;
}

size_t FileSource::read(char* bytes, size_t size) {
  last_offset = std::min(position_, size_);
  size_t done = 0;
  // A small read can cross the window's edge: 100 wanted with 40 left copies 40, then 60 from the
  // next window.
  while (done < size) {
    const size_t wanted = size - done;
    const size_t got = wanted >= kWindowSize ? ReadAt(position_, bytes + done, wanted)
                                             : Ahead().copy(bytes + done, wanted);
    if (got == 0) break;
    done += got;
    position_ += static_cast<qpdf_offset_t>(got);
  }
  return done;
}

qpdf_offset_t FileSource::findAndSkipNextEOL() {
  const auto skip_until = [&](auto find) {
    for (std::string_view ahead = Ahead(); !ahead.empty(); ahead = Ahead()) {
      const size_t found = find(ahead);
      // Without a match npos is cut to the window's length, so the search goes on in the next
      // window.
      position_ += static_cast<qpdf_offset_t>(std::min(found, ahead.size()));
      if (found != ahead.npos) break;
    }
    return position_;
  };
  // From the start of "ab\r\n\r\ncd" this returns 2 and leaves the position at 6, past the blank
  // line too.
  const qpdf_offset_t line_end =
      skip_until([](std::string_view bytes) { return bytes.find_first_of(kLineEnds); });
  skip_until([](std::string_view bytes) { return bytes.find_first_not_of(kLineEnds); });
  return line_end;
}

size_t FileSource::ReadAt(qpdf_offset_t offset, char* bytes, size_t size) const {
  const ssize_t got = TEMP_FAILURE_RETRY(pread(file_.get(), bytes, size, offset));
  if (got < 0) ThrowErrno();
  return got;
}

std::string FileSource::BytesAt(qpdf_offset_t offset, size_t size) const {
  std::string bytes(size, '\0');
  bytes.resize(ReadAt(offset, bytes.data(), size));
  return bytes;
}

// The view points into window_, so loading another window invalidates it.
std::string_view FileSource::Ahead() {
  if (position_ >= size_) return {};
  if (position_ < window_start_ || position_ >= window_start_ + std::ssize(window_)) {
    window_ = BytesAt(position_, kWindowSize);
    window_start_ = position_;
  }
  return std::string_view(window_).substr(position_ - window_start_);
}

}  // namespace ravelo::pdfhost
