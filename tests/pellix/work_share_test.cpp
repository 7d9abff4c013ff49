/*
 * Checks how a limited number of cores, memory and address space admits work. TryTake answers at
 * once, with a ticket or with nothing, while Take waits for room. A ticket holds its room until it
 * is destroyed, which is how both tests end work.
 */
#include "companions/pellix/scan/work_share.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

namespace ravelo::pellix {
namespace {

using namespace std::chrono_literals;

TEST(WorkShare, LetsWorkInWhileTheCoresMemoryAndAddressSpaceHoldIt) {
  const struct {
    const char* name;
    bool fits;
    unsigned cores;
    uint64_t memory;
    uint64_t address_space;
    // A load is {memory, address space}: 60 + 41 exceeds 100 and is refused, 60 + 40 just fits. An
    // address space of 0 sets no limit.
    std::vector<PageLoad> at_work;
    PageLoad next;
  } cases[] = {
      {"a core each", true, 2, 100, 100, {{10, 10}}, {10, 10}},
      {"no core left", false, 2, 100, 100, {{10, 10}, {10, 10}}, {10, 10}},
      {"memory full", false, 8, 100, 100, {{60, 10}}, {41, 10}},
      {"memory just enough", true, 8, 100, 100, {{60, 10}}, {40, 10}},
      {"address space full", false, 8, 100, 100, {{10, 60}}, {10, 41}},
      {"address space unlimited", true, 8, 100, 0, {{10, 60}}, {10, 1000}},
      {"alone however large", true, 1, 100, 100, {}, {1000, 1000}},
  };
  for (const auto& test : cases) {
    WorkShare share(test.cores, test.memory, test.address_space);
    std::vector<WorkShare::Ticket> tickets;
    for (const PageLoad& load : test.at_work) tickets.push_back(*share.TryTake(load));
    EXPECT_EQ(share.TryTake(test.next).has_value(), test.fits) << test.name;
    // Work that ends gives its room back.
    tickets.clear();
    // With nothing else at work even the loads refused above get in, whatever their size.
    EXPECT_TRUE(share.TryTake(test.next).has_value()) << test.name;
  }
}

TEST(WorkShare, ThreadsWaitForRoomUntilTheWorkBeforeThemEnds) {
  WorkShare share(1, 100, 0);
  std::optional<WorkShare::Ticket> first = share.TryTake({});
  auto second = std::async(std::launch::async, [&] { return share.Take({}); });
  EXPECT_EQ(second.wait_for(100ms), std::future_status::timeout);
  first.reset();
  // The 60 seconds are only an upper bound; the wait ends as soon as the ticket is there.
  EXPECT_EQ(second.wait_for(60s), std::future_status::ready);
}

}  // namespace
}  // namespace ravelo::pellix
