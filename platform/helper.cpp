#include "platform/helper.h"

#include <fcntl.h>
#include <sys/resource.h>

#include <algorithm>
#include <mutex>
#include <new>
#include <sstream>

#include "platform/channel.h"
#include "platform/folders.h"
#include "platform/helper_folder.h"
#include "platform/last_error.h"
#include "platform/process.h"
#include "platform/text.h"

namespace ravelo {

struct Helper {
  std::u16string program;
  std::u16string state_folder;
  HelperFolder folder;
  Process process;  // After the folder, so that it has ended before that is removed.
  Channel channel;
  int answers = 0;
};

namespace {

// An application keeps a little memory from every document, so a helper does not serve for ever.
constexpr int kMostAnswers = 200;
// What a helper says instead of an answer when it has run out of memory, before it ends.
constexpr char kOutOfMemoryWord[] = "out of memory";
// A helper that dies with this share of its address space resident most likely found no more.
constexpr uint64_t kShareResidentWhenOut = 3;

class IdleHelpers {
 public:
  std::unique_ptr<Helper> Take(std::u16string_view program, std::u16string_view state_folder) {
    const std::lock_guard lock(mutex_);
    std::erase_if(helpers_, [&](const auto& helper) {
      return helper->state_folder != state_folder || helper->process.Wait(kNoWait);
    });
    const auto found = std::ranges::find(helpers_, program, &Helper::program);
    if (found == helpers_.end()) return nullptr;
    std::unique_ptr<Helper> helper = std::move(*found);
    helpers_.erase(found);
    return helper;
  }

  // The latest comes first, because it is the likeliest to have its application loaded.
  void Add(std::unique_ptr<Helper> helper) {
    const std::lock_guard lock(mutex_);
    helpers_.insert(helpers_.begin(), std::move(helper));
  }

  void EndAll() {
    const std::lock_guard lock(mutex_);
    helpers_ = decltype(helpers_)();
  }

 private:
  std::mutex mutex_;
  std::vector<std::unique_ptr<Helper>> helpers_;
};

// The list outlives the exit handlers, during which another thread may still be converting.
IdleHelpers& Idle() {
  static IdleHelpers* const idle = [] {
    std::atexit(EndIdleHelpers);
    return new IdleHelpers;
  }();
  return *idle;
}

std::unique_ptr<Helper> StartHelper(std::u16string_view program, std::u16string_view state_folder) {
  auto helper = std::make_unique<Helper>();
  if (!helper->folder) return nullptr;
  auto [ours, theirs] = Channel::Pair();
  if (!ours) return nullptr;
  helper->program = program;
  helper->state_folder = state_folder;
  helper->channel = std::move(ours);
  helper->process = Process::Start({.arguments = {WideToUtf8(program)},
                                    .environment = {"TMPDIR=" + helper->folder.path()},
                                    .channel = theirs.descriptor(),
                                    .address_space = ContainedAddressSpace()});
  return helper->process ? std::move(helper) : nullptr;
}

// A zero byte ends each field, so a field is cut at one of its own.
std::string Encode(const std::vector<std::string>& fields) {
  std::string message;
  for (const std::string& field : fields) {
    message.append(field, 0, field.find('\0')).push_back('\0');
  }
  return message;
}

std::vector<std::string> Decode(const std::string& message) {
  std::vector<std::string> fields;
  std::istringstream stream(message);
  for (std::string field; std::getline(stream, field, '\0');) fields.push_back(field);
  return fields;
}

// Ends a helper that has given no answer, and tells why it gave none. An application that finds no
// more memory seldom says so: it crashes where an allocation failed.
void FailWithoutAnswer(Helper& helper, const std::vector<std::string>& fields) {
  helper.process.End();
  rlimit own{};
  const uint64_t most = getrlimit(RLIMIT_AS, &own) == 0
                            ? std::min<uint64_t>(ContainedAddressSpace(), own.rlim_cur)
                            : ContainedAddressSpace();
  const bool was_full = most > 0 && helper.process.peak_memory() >= most / kShareResidentWhenOut;
  if (fields == std::vector<std::string>{kOutOfMemoryWord} || was_full) {
    SetLastError(kNotEnoughMemory, "the application ran out of memory");
  } else {
    SetLastError(kGeneralFailure, "the application crashed");
  }
}

}  // namespace

HelperCall::HelperCall() = default;
HelperCall::HelperCall(HelperCall&& other) noexcept = default;
HelperCall::~HelperCall() = default;

HelperCall HelperCall::Start(std::u16string_view program, const Request& request) {
  const std::u16string state_folder = StateFolder();
  HelperCall call;
  call.helper_ = Idle().Take(program, state_folder);
  if (!call) call.helper_ = StartHelper(program, state_folder);
  if (call && !call.helper_->channel.Send(Encode(request))) {
    FailWithErrno();
    call.helper_.reset();
  }
  return call;
}

int HelperCall::descriptor() const { return helper_->channel.descriptor(); }

std::optional<Answer> HelperCall::Finish(Duration timeout, int abandon) {
  std::unique_ptr<Helper> helper = std::move(helper_);
  if (!helper) return std::nullopt;
  if (WaitForAny({helper->channel.descriptor(), abandon}, timeout) != 0) {
    SetLastError(kTimedOut, "the application did not answer in time");
    return std::nullopt;
  }
  const std::vector<std::string> fields = Decode(helper->channel.Receive().value_or(""));
  if (fields.size() != 2) {
    FailWithoutAnswer(*helper, fields);
    return std::nullopt;
  }
  if (++helper->answers < kMostAnswers) Idle().Add(std::move(helper));
  return Answer{ParseInt(Utf8ToWide(fields[0])), fields[1]};
}

void EndIdleHelpers() { Idle().EndAll(); }

void ServeRequests(const std::function<Answer(const Request&)>& serve,
                   const std::function<void()>& tidy_up) {
  // A child of ours that kept the channel open would hide our death from the caller.
  fcntl(kChannelDescriptor, F_SETFD, FD_CLOEXEC);
  const Channel channel{Descriptor(kChannelDescriptor)};
  while (const auto message = channel.Receive()) {
    Answer answer;
    try {
      answer = serve(Decode(*message));
    } catch (const std::bad_alloc&) {
      // What was half made is not to be trusted, nor is what is left of the heap.
      channel.Send(Encode({kOutOfMemoryWord}));
      return;
    }
    channel.Send(Encode({std::to_string(answer.value), answer.text}));
    tidy_up();
  }
}

}  // namespace ravelo
