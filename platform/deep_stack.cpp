#include "platform/deep_stack.h"

#include <pthread.h>

#include <future>
#include <new>
#include <optional>

namespace ravelo {
namespace {

// Only the pages that are reached cost memory, but a process may be short of addresses.
constexpr size_t kStackSizes[] = {size_t{2} << 30, 256 << 20, 16 << 20};

using Task = std::packaged_task<void()>;

thread_local bool on_deep_stack = false;

void* RunTask(void* task) {
  on_deep_stack = true;
  (*static_cast<Task*>(task))();
  return nullptr;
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
  for (const size_t stack_size : kStackSizes) {
    if (const std::optional<pthread_t> thread = StartThread(task, stack_size)) {
      pthread_join(*thread, nullptr);
      return outcome.get();
    }
  }
  throw std::bad_alloc();
}

}  // namespace ravelo
