/*
 * Picks a queue by the file's extension and makes the print job wait there. The wait has up to two
 * stages: a mutex among the jobs of one converter, then, for the queues that have an event name, a
 * named event shared between processes. What was taken is kept in the caller's QueueTurn.
 */
#include "printing/app_queues.h"

#include "platform/helper.h"
#include "platform/paths.h"

namespace ravelo {
namespace {

constexpr std::pair<std::u16string_view, AppQueue> kQueuesByExtension[] = {
    {u".doc", kWordQueue},  {u".rtf", kWordQueue},  {u".htm", kWordQueue}, {u".html", kWordQueue},
    {u".docx", kWordQueue}, {u".ppt", kWordQueue},  {u".pot", kWordQueue}, {u".xls", kWordQueue},
    {u".jtd", kJtdQueue},   {u".123", kLotusQueue}, {u".dwg", kCadQueue},
};

// By queue.
constexpr const char16_t* kSharedEventNames[kAppQueueCount] = {
    u"Merivox PDFCmd For WinWord", nullptr, nullptr, u"Merivox PDFCmd For CAD"};

}  // namespace

std::optional<AppQueue> FindAppQueue(std::u16string_view path) {
  for (const auto& [extension, queue] : kQueuesByExtension) {
    if (HasExtension(path, {extension})) return queue;
  }
  return std::nullopt;
}

bool AppQueues::EnterAppQueue(std::u16string_view path, QueueTurn& turn) {
  const std::optional<AppQueue> queue = FindAppQueue(path);
  // Without a queue the turn stays empty and the job may start at once.
  if (!queue) return true;
  turn.in_converter = std::unique_lock(queues_[*queue]);
  // A ".jtd" file stops here with the mutex alone, while a ".docx" file goes on to the event.
  if (!kSharedEventNames[*queue]) return true;
  turn.shared_event = NamedEvent::Open(kSharedEventNames[*queue]);
  return turn.shared_event && turn.among_converters.Take(turn.shared_event);
}

bool KillApplicationForRetry(std::u16string_view path) {
  // False tells the caller that a retry is pointless.
  if (!FindAppQueue(path)) return false;
  // The helper that hung has ended with its print thread. Those at work serve other jobs.
  EndIdleHelpers();
  return true;
}

}  // namespace ravelo
