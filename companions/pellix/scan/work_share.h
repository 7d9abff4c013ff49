// Shares the machine out between pieces of work on pages that run side by side: one a core, as far
// as memory holds them.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace ravelo::pellix {

constexpr uint64_t kMegabyte = uint64_t{1} << 20;

// What a thread that works on a page, or waits for a program that does, reserves: its stack and a
// heap of its own.
constexpr uint64_t kThreadAddressSpace = 72 * kMegabyte;

// What a piece of work takes while it runs, in bytes.
struct PageLoad {
  // Of the machine's memory, in this process and in the programs that it starts.
  uint64_t memory = 0;
  // Of this process's address space.
  uint64_t address_space = 0;
};

// It may be used from any thread, and must outlive its tickets.
class WorkShare {
 public:
  // Holds a load, and gives it back when it goes, on whatever thread.
  class Ticket {
   public:
    Ticket(Ticket&& other) noexcept;
    Ticket& operator=(Ticket&& other) = delete;
    ~Ticket();

   private:
    friend class WorkShare;
    Ticket(WorkShare& share, const PageLoad& load) : share_(&share), load_(load) {}

    WorkShare* share_;
    PageLoad load_;
  };

  // The cores that this process may use, and half of the available memory and of its address
  // space, so that the document, the libraries and other programs keep room.
  static WorkShare OfThisMachine();

  // An address space of 0 is not limited.
  WorkShare(unsigned cores, uint64_t memory, uint64_t address_space);

  // Nothing when the load would not fit beside the work under way. There is always room when no
  // work is under way, so that every page is done in the end, though it may then fail alone.
  std::optional<Ticket> TryTake(const PageLoad& load);

  // Waits until the load has room.
  Ticket Take(const PageLoad& load);

  unsigned cores() const { return cores_; }

 private:
  // The first two want the mutex held; Give takes it.
  bool HasRoomFor(const PageLoad& load) const;
  Ticket Hold(const PageLoad& load);
  void Give(const PageLoad& load);

  const unsigned cores_;
  const uint64_t memory_;
  const uint64_t address_space_;

  std::mutex mutex_;
  std::condition_variable given_;
  unsigned pieces_ = 0;
  PageLoad taken_;
};

}  // namespace ravelo::pellix
