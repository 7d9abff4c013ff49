// Checks the JPEGs that a job converts next on the idle cores, so that KitCheckJpeg finds their
// verdicts ready.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "imaging/kit_error.h"
#include "imaging/kit_source.h"

namespace ravelo {

// What KitCheckJpeg says of a file.
struct JpegVerdict {
  bool sound = false;
  KitFailure failure;  // Why it is not.
};

// Worker threads check the files that follow the one being converted: a window of twice as many
// files as the job may have workers, so that a long list costs nothing up front and few verdicts
// are kept. A verdict belongs to the file's identity as the worker found it before and after
// reading.
//
// The workers are shared by all read-aheads of the process: each starts its own while the process
// has fewer than MostWorkersInProcess, and any worker checks the files of any of them. A worker
// holds one file in memory, and one descriptor, and all of them together hold at most
// kMostBytesAhead. So a worker leaves to the inline check a file that is no JPEG by its first
// bytes, one larger than kLargestFileAhead, one whose conversion begins before it fits in what the
// others leave, one that is not light (jpeg_check.h), and one that changed while it was read.
//
// MoveTo and the destructor are for the owner's thread. Destroying the object stops its workers
// and waits for the checks of its files, so that no thread that it started outlives it and none
// reads its files after it; a thread waiting for one of its verdicts gets it all the same.
class JpegChecksAhead {
 public:
  static constexpr uint64_t kLargestFileAhead = uint64_t{32} << 20;
  // One file of the largest size, so that reading ahead adds about that much to a conversion,
  // however many jobs the process runs.
  static constexpr uint64_t kMostBytesAhead = kLargestFileAhead;

  // The cores that this process may use less one, so none on one core; fewer where few
  // descriptors are allowed.
  static size_t DefaultWorkers();
  // DefaultWorkers as the process first found it, and at least 1.
  static size_t MostWorkersInProcess();

  // An empty path is none to check. `workers` is the most that this one may use.
  explicit JpegChecksAhead(std::vector<std::u16string> paths, size_t workers = DefaultWorkers());
  JpegChecksAhead(const JpegChecksAhead&) = delete;
  JpegChecksAhead& operator=(const JpegChecksAhead&) = delete;
  ~JpegChecksAhead();

  // The file at `index` is converted now; the workers go on with those after it. Indices only rise.
  void MoveTo(size_t index);

 private:
  struct Slot;
  class HeldBytes;
  struct Check {
    size_t index;
    std::optional<FileIdentity> identity;  // Once a worker has opened the file.
    std::shared_ptr<Slot> slot;
  };

  friend std::optional<JpegVerdict> FindJpegVerdict(const FileIdentity& identity);

  // These need the lock of the registry of live read-aheads, which also guards their state.
  static JpegChecksAhead* FindWork();
  bool HasWork();
  size_t WindowEnd() const;
  size_t FilesToStart() const;
  std::shared_ptr<Slot> FindSlot(const FileIdentity& identity) const;

  void Work();
  std::optional<JpegVerdict> CheckFile(size_t index);
  // Of a JPEG that a worker may check, whose identity it has told.
  std::optional<HeldBytes> ReadFile(size_t index);
  // Waits until the file fits in what the other workers leave.
  std::optional<HeldBytes> HoldBytes(size_t index, uint64_t size);
  bool Publish(size_t index, const FileIdentity& identity);
  bool IsStopping() const;

  const std::vector<std::u16string> paths_;
  const size_t most_workers_;
  size_t current_ = 0;
  size_t next_ = 0;            // The first file that no worker has taken.
  size_t files_in_check_ = 0;  // By the workers of any read-ahead.
  bool stopping_ = false;
  std::deque<Check> checks_;  // By index, none before the current file.
  std::vector<std::jthread> workers_;
};

// The verdict that a live read-ahead holds for a file of that identity, once its check is over;
// nothing when none holds one. Any thread.
std::optional<JpegVerdict> FindJpegVerdict(const FileIdentity& identity);

}  // namespace ravelo
