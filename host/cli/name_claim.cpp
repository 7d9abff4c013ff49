#include "host/cli/name_claim.h"

#include <fmt/core.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <cerrno>

#include "platform/paths.h"
#include "platform/text.h"

namespace ravelo::cli {

// The claim is the name of an abstract socket.
bool NameClaim::Take(const std::u16string& path) {
  struct stat folder {};
  stat(WideToUtf8(GetFolder(path) + u'.').c_str(), &folder);
  sockaddr_un address{AF_UNIX};
  fmt::format_to_n(address.sun_path + 1, sizeof address.sun_path - 1, "ravelo/{:x}/{:x}/{:x}",
                   folder.st_dev, folder.st_ino, std::hash<std::u16string>()(GetFileName(path)));
  socket_ = Descriptor(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  return bind(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 ||
         errno != EADDRINUSE;
}

}  // namespace ravelo::cli
