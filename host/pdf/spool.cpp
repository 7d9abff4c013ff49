/*
 * Stores stream data by appending and hands it back by range. Fill runs a writer through an Inlet
 * into Append, then gives the stream a provider that remembers where its bytes begin and end and
 * fetches them with Pipe when asked. Offsets count through the file first and newest_ after it, so
 * a range stays right when its bytes move from memory to disk.
 */
#include "host/pdf/spool.h"

#include <fcntl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "host/pdf/errors.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/text.h"

namespace ravelo::pdfhost {
namespace {

constexpr size_t kMostInMemory = 8 << 20;
constexpr size_t kReadSize = 256 << 10;

Descriptor OpenNamelessFile() {
  std::string path = WideToUtf8(TempFolder()) + "spoolXXXXXX";
  Descriptor file(mkostemp(path.data(), O_CLOEXEC));
  if (!file) ThrowErrno();
  // The open descriptor keeps the file alive without its name, and the system frees the space when
  // it closes, even after a crash.
  unlink(path.c_str());
  return file;
}

}  // namespace

// qpdf swallows what a pipeline throws, so a failure is kept until the writer has returned.
class Spool::Inlet : public Pipeline {
 public:
  explicit Inlet(Spool& spool) : Pipeline("spool", nullptr), spool_(spool) {}

  void write(const unsigned char* bytes, size_t size) override {
    if (failure_) return;
    try {
      spool_.Append({reinterpret_cast<const char*>(bytes), size});
    } catch (...) {
      failure_ = std::current_exception();
    }
  }
  void finish() override {}

  void RethrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  Spool& spool_;
  std::exception_ptr failure_;
};

void Spool::Fill(QPDFObjectHandle stream, const Writer& write) {
  const uint64_t begin = size();
  Inlet inlet(*this);
  write(inlet);
  // Comes before the stream is touched, so a failed writer leaves it as it was.
  inlet.RethrowFailure();

  // The shared pointer keeps the spool alive as long as a stream may still ask for its bytes. It
  // requires that a shared_ptr owns the spool.
  const auto provide = [spool = shared_from_this(), begin, end = size()](Pipeline* out) {
    spool->Pipe(begin, end, *out);
    out->finish();
  };
  QPDFObjectHandle dictionary = stream.getDict();
  stream.replaceStreamData(provide, dictionary.getKey("/Filter"),
                           dictionary.getKey("/DecodeParms"));
}

void Spool::Append(std::string_view bytes) {
  if (newest_.size() + bytes.size() <= kMostInMemory) {
    newest_.append(bytes);
    return;
  }
  if (!file_) file_ = OpenNamelessFile();
  // An earlier write may have failed half-way.
  lseek(file_.get(), static_cast<off_t>(bytes_in_file_), SEEK_SET);
  // Older bytes go first to keep the offsets in order, and the count moves only after both writes
  // succeed. With 7 MiB in memory, 2 MiB more sends all 9 to the file.
  if (!WriteAll(file_.get(), newest_) || !WriteAll(file_.get(), bytes)) ThrowLastError();
  bytes_in_file_ += newest_.size() + bytes.size();
  newest_.clear();
}

void Spool::Pipe(uint64_t begin, uint64_t end, Pipeline& out) const {
  // Always through a copy: the pipeline may lead back into this spool.
  std::string piece;
  for (; begin < end; begin += piece.size()) {
    const size_t wanted = std::min<uint64_t>(kReadSize, end - begin);
    if (begin >= bytes_in_file_) {
      piece.assign(newest_, begin - bytes_in_file_, wanted);
    } else {
      // A piece never spans file and memory. With 300 KiB in the file, a range of 0 to 400 KiB
      // comes as 256 and 44 from the file, then 100 from memory.
      piece.resize(std::min<uint64_t>(wanted, bytes_in_file_ - begin));
      if (pread(file_.get(), piece.data(), piece.size(), static_cast<off_t>(begin)) !=
          std::ssize(piece)) {
        throw Failure(ErrorCode::kFileAccess, "a temporary file cannot be read");
      }
    }
    out.writeString(piece);
  }
}

}  // namespace ravelo::pdfhost
