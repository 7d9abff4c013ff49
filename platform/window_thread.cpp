/*
 * Passes work from any thread to one lasting thread and blocks the caller until it is done. A turn
 * holds a process-wide mutex for its whole life, so the single slot for work never has two callers
 * at once.
 */
#include "platform/window_thread.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace ravelo {
namespace {

thread_local bool is_window_thread = false;
std::mutex turn;

class WindowThread {
 public:
  WindowThread() { std::thread(&WindowThread::Serve, this).detach(); }

  void Run(const std::function<void()>& work) {
    std::unique_lock lock(mutex_);
    // A pointer is enough, because Run does not return before the thread has cleared it.
    work_ = &work;
    changed_.notify_all();
    // Waiting releases the mutex, which lets the thread take the work.
    changed_.wait(lock, [&] { return work_ == nullptr; });
  }

 private:
  [[noreturn]] void Serve() {
    is_window_thread = true;
    for (std::unique_lock lock(mutex_);;) {
      changed_.wait(lock, [&] { return work_ != nullptr; });
      (*work_)();
      work_ = nullptr;
      changed_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void()>* work_ = nullptr;
};

}  // namespace

bool IsWindowThread() { return is_window_thread; }

// The mutex is not recursive, so a thread must not make a second turn while it still has one.
WindowThreadTurn::WindowThreadTurn() { turn.lock(); }

WindowThreadTurn::~WindowThreadTurn() { turn.unlock(); }

void WindowThreadTurn::Run(const std::function<void()>& work) const {
  // Never destroyed: the thread waits for work until the process ends.
  static auto& thread = *new WindowThread;
  thread.Run(work);
}

}  // namespace ravelo
