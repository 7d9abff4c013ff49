#include "companions/print/confinement.h"

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace ravelo::office {

void ForbidNetwork() {
  // A jump passes over its first number of lines when the test holds, and else over its second.
  sock_filter rules[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 3),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EACCES),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  const sock_fprog filter{std::size(rules), rules};
  prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
  prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter);
}

}  // namespace ravelo::office

// The program exports these two, so that LibreOffice calls them in place of its libraries' own.
#pragma GCC visibility push(default)

// It would wait for the disk three times for each document, over scratch files. Results are written
// by the platform layer, which uses fdatasync.
extern "C" int fsync(int /*descriptor*/) { return 0; }

// It would start five programs to find the user's OpenPGP keys, which printing never needs.
extern "C" unsigned gpgme_engine_check_version(int /*protocol*/) {
  constexpr unsigned kInvalidEngine = 150;
  return kInvalidEngine;
}

#pragma GCC visibility pop
