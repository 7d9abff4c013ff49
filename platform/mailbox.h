// Named places to which processes of this user send messages. They stand for pipes and mailslots,
// and carry the messages of windows. Nothing of them is on the disk.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/channel.h"

namespace ravelo {

// For one thread at a time.
class Mailbox {
 public:
  Mailbox() = default;

  // Tests false, with the last error set, when the name is taken or too long.
  static Mailbox Create(std::u16string_view name);

  explicit operator bool() const { return static_cast<bool>(ready_); }

  // Becomes readable when Serve has something to do, for WaitForAny.
  int descriptor() const { return ready_.get(); }

  // Hands over the messages that wait, each whole, and never blocks. Other users are not heard.
  void Serve(const std::function<void(std::string_view message)>& handle);

 private:
  void AcceptSender();

  Descriptor listener_;
  Descriptor ready_;
  std::map<int, Channel> senders_;
};

// Returns when the message has been handled; false when the mailbox is gone or another user's.
bool SendToMailbox(std::u16string_view name, std::string_view message);

}  // namespace ravelo
