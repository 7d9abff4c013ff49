#include "platform/channel.h"

#include <sys/socket.h>

#include <cerrno>

#include "platform/last_error.h"

namespace ravelo {

std::pair<Channel, Channel> Channel::Pair() {
  int ends[2] = {-1, -1};
  if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) FailWithErrno();
  return {Channel(Descriptor(ends[0])), Channel(Descriptor(ends[1]))};
}

bool Channel::Send(std::string_view message) const {
  return TEMP_FAILURE_RETRY(send(descriptor(), message.data(), message.size(), MSG_NOSIGNAL)) > 0;
}

std::optional<std::string> Channel::Receive() const {
  const ssize_t size = TEMP_FAILURE_RETRY(recv(descriptor(), nullptr, 0, MSG_PEEK | MSG_TRUNC));
  if (size <= 0) return std::nullopt;
  std::string message(size, '\0');
  if (TEMP_FAILURE_RETRY(recv(descriptor(), message.data(), size, 0)) != size) return std::nullopt;
  return message;
}

}  // namespace ravelo
