#include "imaging/jpeg_checks_ahead.h"

#include <sys/resource.h>

#include <algorithm>
#include <exception>
#include <mutex>

#include "imaging/file_type.h"
#include "imaging/jpeg_check.h"
#include "platform/machine.h"

namespace ravelo {
namespace {

// The live read-aheads, where a job's conversion looks for its verdicts. Its lock guards their
// state as well: a worker takes it only to take a file and to say which file it is.
struct Registry {
  std::mutex mutex;
  std::vector<const JpegChecksAhead*> live;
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

size_t JpegChecksAhead::DefaultWorkers() {
  // A worker holds a descriptor while it reads, and the job must never run short of them.
  constexpr rlim_t kDescriptorsForEachWorker = 64;
  rlimit descriptors{};
  const rlim_t allowed = getrlimit(RLIMIT_NOFILE, &descriptors) == 0 ? descriptors.rlim_cur : 0;
  return std::min<rlim_t>(UsableCores() - 1, allowed / kDescriptorsForEachWorker);
}

JpegChecksAhead::JpegChecksAhead(std::vector<std::u16string> paths, size_t workers)
    : paths_(std::move(paths)), most_workers_(workers) {
  const std::lock_guard lock(TheRegistry().mutex);
  TheRegistry().live.push_back(this);
}

JpegChecksAhead::~JpegChecksAhead() {
  {
    const std::lock_guard lock(TheRegistry().mutex);
    stopping_ = true;
    std::erase(TheRegistry().live, this);
  }
  work_.notify_all();
  workers_.clear();
}

void JpegChecksAhead::MoveTo(size_t index) {
  size_t wanted = 0;
  {
    const std::lock_guard lock(TheRegistry().mutex);
    current_ = index;
    next_ = std::max(next_, index + 1);
    while (!checks_.empty() && checks_.front().index < current_) checks_.pop_front();
    wanted = std::min(most_workers_, FilesToStart());
  }
  work_.notify_all();
  try {
    while (workers_.size() < wanted) workers_.emplace_back([this] { Work(); });
  } catch (const std::exception&) {
    // Without more workers, the files that none checks are checked inline.
  }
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
  try {
    std::unique_lock lock(TheRegistry().mutex);
    while (true) {
      work_.wait(lock, [&] { return stopping_ || HasWork(); });
      if (stopping_) return;
      const size_t index = next_++;
      const auto slot = std::make_shared<Slot>();
      checks_.push_back({index, std::nullopt, slot});
      lock.unlock();
      slot->Finish(CheckFile(index));
      lock.lock();
    }
  } catch (const std::bad_alloc&) {
    // The worker's files are checked inline.
  }
}

std::optional<JpegVerdict> JpegChecksAhead::CheckFile(size_t index) {
  try {
    const std::optional<std::string> bytes = ReadFile(index);
    if (!bytes || !IsLightJpeg(*bytes) || IsStopping()) return std::nullopt;
    return Judge(*bytes);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

std::optional<std::string> JpegChecksAhead::ReadFile(size_t index) {
  const std::optional<KitSource> source = KitOpenFileSource(paths_[index]);
  if (!source || KitGuessFileType(*source) != ImageType::kJpeg) return std::nullopt;
  const std::optional<FileIdentity> identity = source->Identity();
  if (!identity || identity->size > kLargestFileAhead || !Publish(index, *identity)) {
    return std::nullopt;
  }
  std::string bytes = source->ReadAt(0, identity->size);
  if (source->Identity() != identity) return std::nullopt;
  return bytes;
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
