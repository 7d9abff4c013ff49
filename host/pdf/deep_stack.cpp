/*
 * Runs the work on the caller's stack when its estimated need fits there, and otherwise on a
 * thread with a larger stack that is joined before the return, so the work is over either way.
 */
#include "host/pdf/deep_stack.h"

#include <pthread.h>

#include <future>
#include <new>

namespace ravelo::pdfhost {
namespace {

constexpr size_t kStackPerObject = 4 << 10;
constexpr size_t kStackOfAnyThread = 1 << 20;
constexpr size_t kLargestStack = size_t{2} << 30;

void* RunTask(void* task) {
  (*static_cast<std::packaged_task<void()>*>(task))();
  return nullptr;
}

}  // namespace

void RunWithStackFor(size_t object_count, const std::function<void()>& work) {
  const size_t needed = object_count * kStackPerObject;
  // 256 objects need exactly 1 MiB and stay on this stack; 257 get a thread.
  if (needed <= kStackOfAnyThread) return work();

  std::packaged_task<void()> task(work);
  std::future<void> outcome = task.get_future();
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  // Only the pages that are reached cost memory.
  pthread_attr_setstacksize(&attributes, std::min(needed + kStackOfAnyThread, kLargestStack));
  pthread_t thread;
  const int error = pthread_create(&thread, &attributes, RunTask, &task);
  pthread_attr_destroy(&attributes);
  if (error != 0) throw std::bad_alloc();
  pthread_join(thread, nullptr);
  // The task kept what the work threw, and get() throws it again on this thread.
  outcome.get();
}

}  // namespace ravelo::pdfhost
