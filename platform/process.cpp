#include "platform/process.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <sstream>

#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/machine.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr int kSignalStatusBase = 128;
// By its whole path, so that no PATH can put another in its place.
constexpr char kLimitingProgram[] = "/usr/bin/prlimit";

std::vector<char*> PointersTo(const std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  pointers.reserve(texts.size() + 1);
  for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& additions) {
  std::vector<std::string> entries = additions;
  for (char** inherited = environ; *inherited; ++inherited) {
    const std::string_view entry = *inherited;
    const std::string_view name = entry.substr(0, entry.find('=') + 1);
    const auto replaces = [&](const std::string& addition) { return addition.starts_with(name); };
    if (std::ranges::none_of(additions, replaces)) entries.emplace_back(entry);
  }
  return entries;
}

// Returns 0 or the error's number. The child finds the descriptors at 0, 1, 2 and so on.
int Spawn(pid_t& id, const std::string& program, const std::vector<std::string>& arguments,
          const Command& command, std::initializer_list<int> descriptors) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Copies above all the targets, so that filling one place cannot overwrite the next source.
  std::vector<Descriptor> copies;
  int target = 0;
  for (const int source : descriptors) {
    if (source < 0) {
      posix_spawn_file_actions_addopen(&actions, target++, "/dev/null", O_RDWR, 0);
    } else {
      copies.emplace_back(fcntl(source, F_DUPFD_CLOEXEC, static_cast<int>(descriptors.size())));
      posix_spawn_file_actions_adddup2(&actions, copies.back().get(), target++);
    }
  }
  posix_spawn_file_actions_addclosefrom_np(&actions, target);
  if (!command.folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, command.folder.c_str());
  }

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&attributes, &signals);
  posix_spawnattr_setflags(&attributes,
                           POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  const int error =
      !std::ranges::all_of(copies, &Descriptor::operator bool)
          ? EMFILE
          : posix_spawn(&id, program.c_str(), &actions, &attributes, PointersTo(arguments).data(),
                        PointersTo(EnvironmentWith(command.environment)).data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error;
}

// The group holds the reading end of a pipe and we hold the other. When ours closes, the kernel
// signals the reading end's owner. Unlike a parent-death signal, that reaches grandchildren and
// does not follow the thread that started the child.
bool KillGroupWhenPipeCloses(int reading_end, pid_t group) {
  return fcntl(reading_end, F_SETOWN, -group) == 0 && fcntl(reading_end, F_SETSIG, SIGKILL) == 0 &&
         fcntl(reading_end, F_SETFL, O_ASYNC) == 0;
}

// A limit set on a child that has started comes too late for what it does first, so a program
// whose address space is to be smaller than ours starts behind prlimit(1), which sets the limit
// and then becomes the program. Empty when none is needed.
std::vector<std::string> LimitingPrefix(uint64_t most) {
  rlimit limit{};
  if (most == 0 || getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_max <= most) return {};
  return {kLimitingProgram, fmt::format("--as={0}:{0}", most), "--"};
}

// errno is the reason.
Process FailToStart(const std::string& name) {
  FailWithErrno();
  SetLastError(GetLastError(), fmt::format("cannot start {}: {}", name, LastError().detail));
  return {};
}

// Returns the child's peak resident memory in bytes.
uint64_t KillAndReap(pid_t id) {
  constexpr uint64_t kBytesPerUnit = 1024;
  kill(-id, SIGKILL);
  rusage usage{};
  TEMP_FAILURE_RETRY(wait4(id, nullptr, 0, &usage));
  return static_cast<uint64_t>(std::max<long>(usage.ru_maxrss, 0)) * kBytesPerUnit;
}

}  // namespace

Process Process::Start(const Command& command) {
  const std::string& name = command.arguments.at(0);
  const std::string program = name.find('/') == std::string::npos ? FindProgram(name) : name;
  std::string executed = program;
  std::vector<std::string> arguments = command.arguments;
  if (const std::vector<std::string> prefix = LimitingPrefix(command.address_space);
      !prefix.empty()) {
    // prlimit could tell of a missing program only on its error output.
    if (access(program.c_str(), X_OK) != 0) return FailToStart(name);
    executed = prefix.front();
    arguments.front() = program;
    arguments.insert(arguments.begin(), prefix.begin(), prefix.end());
  }
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    FailWithErrno();
    return {};
  }
  const Descriptor reading_end(ends[0]);
  Process process;
  process.lifeline_ = Descriptor(ends[1]);

  errno = Spawn(process.id_, executed, arguments, command,
                {command.input, command.output, command.errors, command.channel, ends[0]});
  if (errno != 0) return FailToStart(name);
  if (KillGroupWhenPipeCloses(reading_end.get(), process.id_)) {
    process.handle_ = Descriptor(static_cast<int>(syscall(SYS_pidfd_open, process.id_, 0)));
  }
  if (!process) {
    FailWithErrno();
    KillAndReap(process.id_);
  }
  return process;
}

Process& Process::operator=(Process&& other) noexcept {
  End();
  id_ = other.id_;
  handle_ = std::move(other.handle_);
  lifeline_ = std::move(other.lifeline_);
  peak_memory_ = other.peak_memory_;
  return *this;
}

std::optional<int> Process::Wait(Duration timeout) const {
  if (!*this || !WaitForAny({handle_.get()}, timeout)) return std::nullopt;
  // The child is left unreaped until End, so that its group's number cannot pass to a stranger.
  siginfo_t ending{};
  if (waitid(P_PID, id_, &ending, WEXITED | WNOWAIT) != 0) return kSignalStatusBase;
  return ending.si_code == CLD_EXITED ? ending.si_status : kSignalStatusBase + ending.si_status;
}

void Process::End() {
  if (!*this) return;
  // A host that reaps all children has freed the number; the lifeline then ends the group.
  siginfo_t ending;
  if (waitid(P_PID, id_, &ending, WEXITED | WNOWAIT | WNOHANG) == 0)
    peak_memory_ = KillAndReap(id_);
  handle_ = {};
  lifeline_ = {};
}

uint64_t ContainedAddressSpace() {
  if (kSanitized) return 0;
  constexpr unsigned kShareOfMemory = 4;
  return AddressSpaceForShare(kShareOfMemory);
}

std::optional<ProcessResult> RunProcess(Command command, Duration timeout) {
  const Descriptor messages(memfd_create("messages", MFD_CLOEXEC));
  if (!messages) {
    FailWithErrno();
    return std::nullopt;
  }
  if (command.output < 0) command.output = messages.get();
  if (command.errors < 0) command.errors = messages.get();

  const Process process = Process::Start(command);
  if (!process) return std::nullopt;
  const std::optional<int> status = process.Wait(timeout);
  if (!status) {
    SetLastError(kTimedOut, command.arguments[0] + " took too long");
    return std::nullopt;
  }

  std::string text(std::max<off_t>(0, lseek(messages.get(), 0, SEEK_END)), '\0');
  text.resize(std::max<ssize_t>(0, pread(messages.get(), text.data(), text.size(), 0)));
  return ProcessResult{*status, std::move(text)};
}

std::string FindProgram(std::string_view name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path ? path : "/usr/local/bin:/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    std::string program = fmt::format("{}/{}", folder, name);
    if (folder.starts_with('/') && IsFile(Utf8ToWide(program)) &&
        access(program.c_str(), X_OK) == 0) {
      return program;
    }
  }
  return {};
}

}  // namespace ravelo
