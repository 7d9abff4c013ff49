#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/descriptor.h"

namespace ravelo {

// One end of a socket that carries whole messages, none of them empty.
class Channel {
 public:
  Channel() = default;
  explicit Channel(Descriptor socket) : socket_(std::move(socket)) {}

  // Two connected ends, which test false when they could not be made.
  static std::pair<Channel, Channel> Pair();

  explicit operator bool() const { return static_cast<bool>(socket_); }
  int descriptor() const { return socket_.get(); }

  // False when the peer is gone.
  bool Send(std::string_view message) const;
  // Waits for the next message; nothing when the peer is gone.
  std::optional<std::string> Receive() const;

 private:
  Descriptor socket_;
};

}  // namespace ravelo
