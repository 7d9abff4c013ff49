#include "imaging/jpeg_checks_ahead.h"

#include <sys/mman.h>
#include <sys/resource.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <utility>

#include "imaging/file_type.h"
#include "imaging/jpeg_check.h"
#include "platform/machine.h"

namespace ravelo {
namespace {

// The live read-aheads, where a job's conversion looks for its verdicts, and what their workers
// take of the process. Its lock guards the read-aheads' state as well: a worker takes it only to
// take a file, to say which file it is and to hold its bytes.
struct Registry {
  std::mutex mutex;
  // Work to take, a worker to stop, or the last check of a read-ahead's files over.
  std::condition_variable changed;
  std::vector<JpegChecksAhead*> live;
  size_t served =
      0;  // Where the workers look for work first, so that each read-ahead gets its turn.
  size_t workers = 0;
  uint64_t bytes_held = 0;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

std::optional<JpegVerdict> Judge(std::string_view bytes) {
  try {
    CheckJpeg(bytes);
    return JpegVerdict{.sound = true};
  } catch (const KitFailure& failure) {
    // Memory that runs short on a worker says nothing of the file.
    if (failure.error == KitError::kNoMemory) return std::nullopt;
    return JpegVerdict{.failure = failure};
  }
}

}  // namespace

// The verdict of one check, for a converting thread that may wait for it.
struct JpegChecksAhead::Slot {
  void Finish(std::optional<JpegVerdict> found) {
    {
      const std::lock_guard lock(mutex);
      verdict = std::move(found);
      finished = true;
    }
    done.notify_all();
  }

  std::optional<JpegVerdict> Wait() {
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return finished; });
    return verdict;
  }

  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  std::optional<JpegVerdict> verdict;
};

// A file's bytes while a worker checks them, counted in what all workers hold. They are mapped
// apart from the heap, which would keep a block of their size for each thread that had one.
class JpegChecksAhead::HeldBytes {
 public:
  // Of `size` bytes that are counted already; nothing when there is no memory.
  static std::optional<HeldBytes> Map(uint64_t size) {
    HeldBytes held(size);
    held.data_ = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (held.data_ == MAP_FAILED) return std::nullopt;
    return held;
  }

  HeldBytes(HeldBytes&& other) noexcept
      : data_(std::exchange(other.data_, MAP_FAILED)),
        size_(std::exchange(other.size_, 0)),
        used_(other.used_) {}
  HeldBytes& operator=(HeldBytes&&) = delete;
  ~HeldBytes() {
    if (data_ != MAP_FAILED) munmap(data_, size_);
    if (size_ == 0) return;
    Registry& registry = TheRegistry();
    {
      const std::lock_guard lock(registry.mutex);
      registry.bytes_held -= size_;
    }
    registry.changed.notify_all();
  }

  void* data() const { return data_; }
  uint64_t size() const { return size_; }
  std::string_view bytes() const { return {static_cast<const char*>(data_), used_}; }
  void SetUsed(size_t used) { used_ = std::min<size_t>(used, size_); }

 private:
  explicit HeldBytes(uint64_t size) : size_(size) {}

  void* data_ = MAP_FAILED;
  uint64_t size_;
  size_t used_ = 0;
};

size_t JpegChecksAhead::DefaultWorkers() {
  // A worker holds a descriptor while it reads, and the job must never run short of them.
  constexpr rlim_t kDescriptorsForEachWorker = 64;
  rlimit descriptors{};
  const rlim_t allowed = getrlimit(RLIMIT_NOFILE, &descriptors) == 0 ? descriptors.rlim_cur : 0;
  return std::min<rlim_t>(UsableCores() - 1, allowed / kDescriptorsForEachWorker);
}

size_t JpegChecksAhead::MostWorkersInProcess() {
  // A job of one core asks for none; one that asks for some gets at least one.
  static const size_t most = std::max<size_t>(DefaultWorkers(), 1);
  return most;
}

JpegChecksAhead::JpegChecksAhead(std::vector<std::u16string> paths, size_t workers)
    : paths_(std::move(paths)), most_workers_(workers) {
  const std::lock_guard lock(TheRegistry().mutex);
  TheRegistry().live.push_back(this);
}

JpegChecksAhead::~JpegChecksAhead() {
  Registry& registry = TheRegistry();
  {
    std::unique_lock lock(registry.mutex);
    stopping_ = true;
    std::erase(registry.live, this);
    registry.changed.notify_all();
    // The workers of other read-aheads may be checking its files.
    registry.changed.wait(lock, [&] { return files_in_check_ == 0; });
  }
  workers_.clear();
}

void JpegChecksAhead::MoveTo(size_t index) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  current_ = index;
  next_ = std::max(next_, index + 1);
  while (!checks_.empty() && checks_.front().index < current_) checks_.pop_front();
  registry.changed.notify_all();
  const size_t wanted = std::min(most_workers_, FilesToStart());
  try {
    while (workers_.size() < wanted && registry.workers < MostWorkersInProcess()) {
      workers_.emplace_back([this] { Work(); });
      ++registry.workers;
    }
  } catch (const std::exception&) {
    // Without more workers, the files that none checks are checked inline.
  }
}

JpegChecksAhead* JpegChecksAhead::FindWork() {
  Registry& registry = TheRegistry();
  const size_t count = registry.live.size();
  for (size_t step = 0; step < count; ++step) {
    const size_t turn = (registry.served + step) % count;
    if (registry.live[turn]->HasWork()) {
      registry.served = turn + 1;
      return registry.live[turn];
    }
  }
  return nullptr;
}

bool JpegChecksAhead::HasWork() {
  while (next_ < WindowEnd() && paths_[next_].empty()) ++next_;
  return next_ < WindowEnd();
}

size_t JpegChecksAhead::WindowEnd() const {
  return std::min(paths_.size(), current_ + 1 + 2 * most_workers_);
}

size_t JpegChecksAhead::FilesToStart() const {
  const auto window = paths_.begin() + static_cast<ptrdiff_t>(std::min(next_, WindowEnd()));
  return std::count_if(window, paths_.begin() + static_cast<ptrdiff_t>(WindowEnd()),
                       [](const std::u16string& path) { return !path.empty(); });
}

std::shared_ptr<JpegChecksAhead::Slot> JpegChecksAhead::FindSlot(
    const FileIdentity& identity) const {
  const auto check = std::ranges::find(checks_, identity, &Check::identity);
  return check == checks_.end() ? nullptr : check->slot;
}

void JpegChecksAhead::Work() {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  try {
    while (true) {
      JpegChecksAhead* ahead = nullptr;
      registry.changed.wait(lock, [&] { return stopping_ || (ahead = FindWork()); });
      if (stopping_) break;
      const size_t index = ahead->next_++;
      const auto slot = std::make_shared<Slot>();
      ahead->checks_.push_back({index, std::nullopt, slot});
      ++ahead->files_in_check_;
      lock.unlock();
      slot->Finish(ahead->CheckFile(index));
      lock.lock();
      if (--ahead->files_in_check_ == 0 && ahead->stopping_) registry.changed.notify_all();
    }
  } catch (const std::bad_alloc&) {
    // The files that this worker would have taken are checked by the others, or inline.
  }
  --registry.workers;
}

std::optional<JpegVerdict> JpegChecksAhead::CheckFile(size_t index) {
  try {
    const std::optional<HeldBytes> held = ReadFile(index);
    if (!held || !IsLightJpeg(held->bytes()) || IsStopping()) return std::nullopt;
    return Judge(held->bytes());
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<JpegChecksAhead::HeldBytes> JpegChecksAhead::ReadFile(size_t index) {
  const std::optional<KitSource> source = KitOpenFileSource(paths_[index]);
  if (!source || KitGuessFileType(*source) != ImageType::kJpeg) return std::nullopt;
  const std::optional<FileIdentity> identity = source->Identity();
  if (!identity || identity->size == 0 || identity->size > kLargestFileAhead) return std::nullopt;
  std::optional<HeldBytes> held = HoldBytes(index, identity->size);
  if (!held || !Publish(index, *identity)) return std::nullopt;
  held->SetUsed(source->ReadAt(0, held->data(), held->size()));
  if (source->Identity() != identity) return std::nullopt;
  return held;
}

std::optional<JpegChecksAhead::HeldBytes> JpegChecksAhead::HoldBytes(size_t index, uint64_t size) {
  Registry& registry = TheRegistry();
  {
    std::unique_lock lock(registry.mutex);
    // The others hold theirs only while they check, but once the file's conversion has begun it
    // is checked inline.
    registry.changed.wait(lock, [&] {
      return stopping_ || index <= current_ || registry.bytes_held + size <= kMostBytesAhead;
    });
    if (stopping_ || index <= current_) return std::nullopt;
    registry.bytes_held += size;
  }
  return HeldBytes::Map(size);
}

bool JpegChecksAhead::Publish(size_t index, const FileIdentity& identity) {
  const std::lock_guard lock(TheRegistry().mutex);
  const auto check = std::ranges::find(checks_, index, &Check::index);
  if (stopping_ || check == checks_.end()) return false;
  check->identity = identity;
  return true;
}

bool JpegChecksAhead::IsStopping() const {
  const std::lock_guard lock(TheRegistry().mutex);
  return stopping_;
}

std::optional<JpegVerdict> FindJpegVerdict(const FileIdentity& identity) {
  std::shared_ptr<JpegChecksAhead::Slot> slot;
  {
    const std::lock_guard lock(TheRegistry().mutex);
    for (const JpegChecksAhead* ahead : TheRegistry().live) {
      if ((slot = ahead->FindSlot(identity))) break;
    }
  }
  return slot ? slot->Wait() : std::nullopt;
}

}  // namespace ravelo
