/*
 * Receives a job's notices as texts through a named mailbox, which a thread reads until a finish
 * notice or Stop sets the stop event. The pipe and the mail slot differ only in name format and in
 * how much of a message is read.
 */
#include "printing/text_monitors.h"

#include <fmt/core.h>

#include <random>

#include "platform/text.h"
#include "platform/waiting.h"

namespace ravelo {
namespace {

constexpr size_t kPipeBufferSize = 520;

std::u16string NewGuid() {
  std::random_device random;
  const auto half = [&] { return random() & 0xFFFF; };
  return Utf8ToWide(fmt::format("{:08x}-{:04x}-{:04x}-{:04x}-{:04x}{:08x}", random(), half(),
                                half(), half(), half(), random()));
}

}  // namespace

CMonitorPipe::CMonitorPipe(CPrintJob& job)
    : CMonitorText(job, uR"(\\.\pipe\Welkin Monitor %s)", kPipeBufferSize) {}

CMonitorMailSlot::CMonitorMailSlot(CPrintJob& job)
    : CMonitorText(job, uR"(\\.\mailslot\vorn\Welkin Monitor %s)", std::string_view::npos) {}

bool CMonitorText::Start() {
  Stop();
  name_ = FormatText(name_format_, {NewGuid()});
  Mailbox mailbox = Mailbox::Create(name_);
  if (!mailbox || !stop_) return false;
  // Stop above left the event set, so without this the new thread would end at once.
  stop_.Reset();
  thread_ = std::thread(&CMonitorText::Listen, this, std::move(mailbox));
  return true;
}

void CMonitorText::Stop() {
  stop_.Set();
  if (thread_.joinable()) thread_.join();
}

void CMonitorText::Listen(Mailbox mailbox) {
  // Index 1 is the mailbox; index 0, the stop event, ends the loop.
  while (WaitForAny({stop_.descriptor(), mailbox.descriptor()}, kForever) == 1) {
    mailbox.Serve([this](std::string_view message) {
      const std::optional<Notice> notice = ParseTextNotice(message.substr(0, most_bytes_));
      if (!notice) return;
      Handle(*notice);
      // Sets the event without joining, since this runs on the listening thread itself.
      if (notice->kind == Notice::kFinish) stop_.Set();
    });
  }
}

}  // namespace ravelo
