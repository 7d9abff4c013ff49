#include "platform/deep_stack.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <future>
#include <new>
#include <optional>

namespace ravelo {
namespace {

constexpr size_t kLargestStack = size_t{2} << 30;
constexpr size_t kLeastStack = 4 << 20;

using Task = std::packaged_task<void()>;

thread_local bool on_deep_stack = false;

void* RunTask(void* task) {
  on_deep_stack = true;
  (*static_cast<Task*>(task))();
  return nullptr;
}

// Only the pages that are reached cost memory, but all of them count against the process's limits.
size_t AffordableStackSize() {
  constexpr size_t kShareOfLimit = 8;
  size_t size = kLargestStack;
  for (const auto resource : {RLIMIT_AS, RLIMIT_DATA}) {
    if (rlimit limit; getrlimit(resource, &limit) == 0) {
      size = std::min<size_t>(size, limit.rlim_cur / kShareOfLimit);
    }
  }
  return std::max(size, kLeastStack);
}

std::optional<pthread_t> StartThread(Task& task, size_t stack_size) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_size);
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, RunTask, &task);
  pthread_attr_destroy(&attributes);
  return error == 0 ? std::optional(thread) : std::nullopt;
}

}  // namespace

void RunOnDeepStack(const std::function<void()>& work) {
  if (on_deep_stack) return work();
  Task task(work);
  std::future<void> outcome = task.get_future();
  for (size_t size = AffordableStackSize(); size >= kLeastStack; size /= 2) {
    if (const std::optional<pthread_t> thread = StartThread(task, size)) {
      pthread_join(*thread, nullptr);
      return outcome.get();
    }
  }
  throw std::bad_alloc();
}

}  // namespace ravelo
