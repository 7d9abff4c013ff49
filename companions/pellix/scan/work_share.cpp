#include "companions/pellix/scan/work_share.h"

#include <utility>

#include "platform/machine.h"

namespace ravelo::pellix {
namespace {

constexpr uint64_t kShare = 2;

}  // namespace

WorkShare::Ticket::Ticket(Ticket&& other) noexcept
    : share_(std::exchange(other.share_, nullptr)), load_(other.load_) {}

WorkShare::Ticket::~Ticket() {
  if (share_) share_->Give(load_);
}

WorkShare WorkShare::OfThisMachine() {
  return {UsableCores(), AvailableMemory() / kShare, AddressSpaceLimit() / kShare};
}

WorkShare::WorkShare(unsigned cores, uint64_t memory, uint64_t address_space)
    : cores_(cores), memory_(memory), address_space_(address_space) {}

std::optional<WorkShare::Ticket> WorkShare::TryTake(const PageLoad& load) {
  const std::lock_guard lock(mutex_);
  if (!HasRoomFor(load)) return std::nullopt;
  return Hold(load);
}

WorkShare::Ticket WorkShare::Take(const PageLoad& load) {
  std::unique_lock lock(mutex_);
  given_.wait(lock, [&] { return HasRoomFor(load); });
  return Hold(load);
}

WorkShare::Ticket WorkShare::Hold(const PageLoad& load) {
  ++pieces_;
  taken_.memory += load.memory;
  taken_.address_space += load.address_space;
  return {*this, load};
}

bool WorkShare::HasRoomFor(const PageLoad& load) const {
  if (pieces_ == 0) return true;
  const bool fits_address_space =
      address_space_ == 0 || taken_.address_space + load.address_space <= address_space_;
  return pieces_ < cores_ && taken_.memory + load.memory <= memory_ && fits_address_space;
}

void WorkShare::Give(const PageLoad& load) {
  {
    const std::lock_guard lock(mutex_);
    --pieces_;
    taken_.memory -= load.memory;
    taken_.address_space -= load.address_space;
  }
  given_.notify_all();
}

}  // namespace ravelo::pellix
