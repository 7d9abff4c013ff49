#include "platform/mailbox.h"

#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>

#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {
namespace {

constexpr char kHandled[] = "!";

// A socket that is bound or connected, as `attach` does it, to a name in the abstract namespace.
Descriptor AttachSocket(std::u16string_view name, int flags,
                        int (*attach)(int, const sockaddr*, socklen_t)) {
  sockaddr_un address{.sun_family = AF_UNIX};
  if (!CopyToField(std::span(address.sun_path).subspan(1), "ravelo/" + WideToUtf8(name))) {
    SetLastError(kBufferOverflow);
    return {};
  }
  Descriptor result(socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | flags, 0));
  const auto* generic = reinterpret_cast<const sockaddr*>(&address);
  if (result && TEMP_FAILURE_RETRY(attach(result.get(), generic, sizeof address)) == 0) {
    return result;
  }
  FailWithErrno();
  return {};
}

bool IsPeerThisUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof peer;
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == geteuid();
}

bool Watch(int watcher, int socket) {
  epoll_event event{.events = EPOLLIN, .data = {.fd = socket}};
  return epoll_ctl(watcher, EPOLL_CTL_ADD, socket, &event) == 0;
}

}  // namespace

Mailbox Mailbox::Create(std::u16string_view name) {
  Mailbox mailbox;
  mailbox.listener_ = AttachSocket(name, SOCK_NONBLOCK, bind);
  if (!mailbox.listener_) return {};
  mailbox.ready_ = Descriptor(epoll_create1(EPOLL_CLOEXEC));
  if (mailbox && listen(mailbox.listener_.get(), SOMAXCONN) == 0 &&
      Watch(mailbox.descriptor(), mailbox.listener_.get())) {
    return mailbox;
  }
  FailWithErrno();
  return {};
}

void Mailbox::AcceptSender() {
  Channel sender(
      Descriptor(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK)));
  const int socket = sender.descriptor();
  if (sender && IsPeerThisUser(socket) && Watch(descriptor(), socket)) {
    senders_.emplace(socket, std::move(sender));
  }
}

void Mailbox::Serve(const std::function<void(std::string_view)>& handle) {
  // One round only, so that a flood of senders cannot keep the caller from its time-out.
  constexpr int kMostEvents = 16;
  epoll_event events[kMostEvents];
  const int count = epoll_wait(descriptor(), events, kMostEvents, 0);
  for (int i = 0; i < count; ++i) {
    const int socket = events[i].data.fd;
    if (socket == listener_.get()) {
      AcceptSender();
      continue;
    }
    epoll_ctl(descriptor(), EPOLL_CTL_DEL, socket, nullptr);
    const Channel sender = std::move(senders_.extract(socket).mapped());
    if (const auto message = sender.Receive()) {
      handle(*message);
      sender.Send(kHandled);
    }
  }
}

bool SendToMailbox(std::u16string_view name, std::string_view message) {
  const Channel mailbox(AttachSocket(name, 0, connect));
  return mailbox && IsPeerThisUser(mailbox.descriptor()) && mailbox.Send(message) &&
         mailbox.Receive();
}

}  // namespace ravelo
