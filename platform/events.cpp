#include "platform/events.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/text.h"
#include "platform/waiting.h"

namespace ravelo {
namespace {

// Ravelo makes no links here, so one that is there came from elsewhere.
int OpenEventFile(const std::string& path) {
  return open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
}

}  // namespace

Event::Event() : counter_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
  if (!counter_) FailWithErrno();
}

void Event::Set() { eventfd_write(descriptor(), 1); }

void Event::Reset() {
  eventfd_t count;
  eventfd_read(descriptor(), &count);
}

bool Event::IsSet() const { return WaitForAny({descriptor()}, kNoWait).has_value(); }

NamedEvent NamedEvent::Open(std::u16string_view name) {
  std::u16string path = StateFolder() + u"events/";
  if (!CreateFolders(path)) return {};
  NamedEvent event;
  event.path_ = WideToUtf8(path.append(name));
  if (Descriptor(OpenEventFile(event.path_))) return event;
  FailWithErrno();
  return {};
}

// A lock belongs to one opening of the file, so opening it each time excludes threads as well.
bool EventHold::Take(const NamedEvent& event) {
  Release();
  lock_ = OpenEventFile(event.path_);
  if (lock_ >= 0 && TEMP_FAILURE_RETRY(flock(lock_, LOCK_EX)) == 0) return true;
  FailWithErrno();
  Release();
  return false;
}

void EventHold::Release() {
  // Closing alone would leave the lock with a child that the host has forked.
  if (const Descriptor lock{lock_.exchange(-1)}) flock(lock.get(), LOCK_UN);
}

}  // namespace ravelo
