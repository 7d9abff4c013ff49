/*
 * Lets libtiff read from a KitSource through callbacks and keeps the offsets of the file's
 * directories, so that a page can be reached without walking the chain again. The constructor
 * opens the file and lists the directories; SelectPage then moves the library to the page that
 * Field and the decoders work on. FindNumber goes to the source directly and leaves the selection
 * alone. The read callback and the error handler record met_end_ and complaint_, from which
 * Failure makes its message.
 */
#include "imaging/tiff_file.h"

#include <cstdio>

#include "imaging/fields.h"

namespace ravelo {
namespace {

// A result other than 0 keeps libtiff from passing the message on to its global handlers.
constexpr int kHandled = 1;

int KeepError(TIFF*, void* complaint, const char*, const char* format, va_list arguments) {
  char message[200];
  std::vsnprintf(message, sizeof message, format, arguments);
  // Some messages start with the file's name, which is empty here.
  const std::string_view text = message;
  *static_cast<std::string*>(complaint) = text.starts_with(": ") ? text.substr(2) : text;
  return kHandled;
}

int IgnoreWarning(TIFF*, void*, const char*, const char*, va_list) { return kHandled; }

TiffFile& FileOf(thandle_t handle) { return *static_cast<TiffFile*>(handle); }

}  // namespace

TiffFile::TiffFile(const KitSource& source) : source_(source) {
  Open();
  ListDirectories();
}

void TiffFile::Open() {
  const std::unique_ptr<TIFFOpenOptions, decltype(&TIFFOpenOptionsFree)> options(
      TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
  if (!options) throw std::bad_alloc();
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepError, &complaint_);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreWarning, nullptr);
  TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), kLargestTiffBlock);

  // The handle is the TiffFile itself, so position_ serves as the file pointer. A short read is
  // noted in met_end_, which lets Failure tell a cut-off file from a damaged one.
  const auto read = [](thandle_t handle, void* buffer, tmsize_t count) {
    TiffFile& file = FileOf(handle);
    const size_t got = file.source_.ReadAt(file.position_, buffer, count);
    file.position_ += got;
    file.met_end_ = got < static_cast<size_t>(count);
    return static_cast<tmsize_t>(got);
  };
  const auto seek = [](thandle_t handle, toff_t offset, int whence) {
    TiffFile& file = FileOf(handle);
    if (whence != SEEK_SET) offset += whence == SEEK_CUR ? file.position_ : file.source_.size();
    return file.position_ = offset;
  };
  const auto size = [](thandle_t handle) { return FileOf(handle).source_.size(); };
  const auto write = [](thandle_t, void*, tmsize_t) { return tmsize_t{-1}; };
  const auto close = [](thandle_t) { return 0; };
  // The m in the mode turns off memory mapping, so the two mapping callbacks can be null.
  tiff_.reset(TIFFClientOpenExt("", "rm", this, read, write, seek, close, size, nullptr, nullptr,
                                options.get()));
  if (!tiff_) throw Failure(KitError::kTiffOpen);
}

void TiffFile::ListDirectories() {
  do {
    directories_.push_back(TIFFCurrentDirOffset(get()));
    // TIFFReadDirectory returns 0 both at the end of the chain and on an error. Clearing the
    // complaint before each call lets the check after the loop tell them apart.
    complaint_.clear();
  } while (TIFFReadDirectory(get()));
  if (!complaint_.empty()) throw Failure();
}

void TiffFile::SelectPage(size_t page) {
  if (page >= page_count()) throw KitFailure{KitError::kBadArgument, "no such page"};
  if (selected_ == page) return;
  // Forgotten before the move, so that after a failure the next call tries again instead of
  // trusting a half-read page.
  selected_.reset();
  if (!TIFFSetSubDirectory(get(), directories_[page])) throw Failure();
  selected_ = page;
  complaint_.clear();
}

std::optional<uint32_t> TiffFile::FindNumber(size_t page, uint16_t tag) const {
  if (page >= page_count()) return std::nullopt;
  const ByteOrder order = TIFFIsBigEndian(get()) ? ByteOrder::kBig : ByteOrder::kLittle;
  const size_t count_size = TIFFIsBigTIFF(get()) ? 8 : 2;
  const size_t word_size = TIFFIsBigTIFF(get()) ? 8 : 4;
  // That makes 12 bytes in a classic file and 20 in a BigTIFF.
  const size_t entry_size = 4 + 2 * word_size;  // Tag, type, count and value.

  const uint64_t start = directories_[page];
  const uint64_t count = Fields(source_.ReadAt(start, count_size), order).Number(0, count_size);
  const std::string bytes = source_.ReadAt(start + count_size, count * entry_size);
  const Fields entries(bytes, order);
  for (size_t at = 0; at + entry_size <= entries.size(); at += entry_size) {
    if (entries.U16(at) != tag || entries.Number(at + 4, word_size) != 1) continue;
    // A SHORT stands at the start of the value field in either byte order, so it must be read as
    // two bytes and not as part of a longer word.
    if (entries.U16(at + 2) == TIFF_SHORT) return entries.U16(at + 4 + word_size);
    if (entries.U16(at + 2) == TIFF_LONG) return entries.U32(at + 4 + word_size);
  }
  return std::nullopt;
}

KitFailure TiffFile::Failure(KitError error) const {
  if (met_end_) return {error, CutOffFailure().detail};
  return {error, "the TIFF image cannot be read" + (complaint_.empty() ? "" : ": " + complaint_)};
}

}  // namespace ravelo
