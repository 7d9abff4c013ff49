// Paths, files and read streams.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <qpdf/Pl_Flate.hh>
#include <string_view>

#include "host/pdf/atoms.h"
#include "host/pdf/memory_stream.h"
#include "host/pdf/tables.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/text.h"

// Counts on Read to return 0 only at the end: a short piece is passed on, an empty one stops the
// loop.
void ASStmRec::Drain(Pipeline& out) {
  char piece[64 << 10];
  while (const size_t size = Read(piece, sizeof piece)) out.write(piece, size);
}

void ASStmRec::DrainDeflated(Pipeline& out) {
  Pl_Flate flate("new stream", &out, Pl_Flate::a_deflate);
  // Without a first write, no data would be stored as no bytes, which is not valid Flate.
  flate.writeString("");
  Drain(flate);
  // Writes what zlib still holds and finishes the next pipeline too, so nothing may be written to
  // it afterwards.
  flate.finish();
}

namespace ravelo::pdfhost {
namespace {

// Borrows the descriptor: deleting the stream leaves it open, and the ASFile must outlive the
// stream.
class FileStream : public ASStmRec {
 public:
  explicit FileStream(int descriptor) : descriptor_(descriptor) {}

  // Goes on until the buffer is full or the file ends, since read() may stop short. With 100 bytes
  // left and room for 500, the first round gets 100, the second 0, and 100 is returned.
  size_t Read(char* buffer, size_t size) override {
    size_t done = 0;
    while (done < size) {
      // A call that a signal interrupted is repeated. read() moves the descriptor's own offset, so
      // two streams on one ASFile share a position.
      const ssize_t got = TEMP_FAILURE_RETRY(read(descriptor_, buffer + done, size - done));
      if (got < 0) ThrowErrno();
      if (got == 0) break;
      done += got;
    }
    return done;
  }

 private:
  int descriptor_;
};

void ASfree(void* block) { std::free(block); }

ASFileSys ASGetDefaultFileSys() {
  static ASFileSysRec the_only_one;
  // One static record serves all callers, so it must not be deleted.
  return &the_only_one;
}

ASPathName ASFileSysCreatePathName(ASFileSys, ASAtom type, ASText path) {
  Require(path && NameOf(type) == "/DIPathWithASText", "unknown type of path");
  return new ASPathNameRec{path->text};
}

ASText ASFileSysGetPathText(ASPathName path) { return new ASTextRec{path->path}; }

void ASFileSysReleasePath(ASPathName path) { delete path; }

ASFile ASFileSysOpenFile(ASFileSys, ASPathName path) {
  Descriptor file = OpenForReading(path->path);
  // Thrown before the record is made, so a failed open leaves the caller nothing to close.
  if (!file) ThrowLastError();
  return new ASFileRec{path->path, std::move(file)};
}

// Makes a new record on each call, which the caller gives back with ASFileSysReleasePath.
ASPathName ASFileAcquirePathName(ASFile file) { return new ASPathNameRec{file->path}; }

void ASFileClose(ASFile file) { delete file; }

ASStm ASFileStmRdOpen(ASFile file) { return new FileStream(file->descriptor.get()); }

ASStm ASMemStmRdOpen(const char* bytes, size_t size) { return new MemoryStream({bytes, size}); }

size_t ASStmRead(char* buffer, size_t size, ASStm stream) { return stream->Read(buffer, size); }

void ASStmClose(ASStm stream) { delete stream; }

}  // namespace

void OfferFileRoutines(Tables& tables) {
  RAVELO_OFFER(tables.acro_support, ASfree);
  RAVELO_OFFER(tables.acro_support, ASGetDefaultFileSys);
  RAVELO_OFFER(tables.acro_support, ASFileSysCreatePathName);
  RAVELO_OFFER(tables.acro_support, ASFileSysGetPathText);
  RAVELO_OFFER(tables.acro_support, ASFileSysReleasePath);
  RAVELO_OFFER(tables.acro_support, ASFileSysOpenFile);
  RAVELO_OFFER(tables.acro_support, ASFileAcquirePathName);
  RAVELO_OFFER(tables.acro_support, ASFileClose);
  RAVELO_OFFER(tables.acro_support, ASFileStmRdOpen);
  RAVELO_OFFER(tables.acro_support, ASMemStmRdOpen);
  RAVELO_OFFER(tables.acro_support, ASStmRead);
  RAVELO_OFFER(tables.acro_support, ASStmClose);
}

}  // namespace ravelo::pdfhost
