// Finding a path as the system does, but on no link that another user could have put in the way.
#pragma once

#include <string>

#include "platform/descriptor.h"

namespace ravelo {

// As many links as the system follows in one path.
constexpr int kMostLinksOnAPath = 40;

// What the path names, as a descriptor that only names it (O_PATH). Only the links that the caller,
// root or the owner of the folder that holds the link made are followed: that owner could put
// anything there anyway, while another user's link would decide which file a job reads or where its
// result goes. Each step is judged and taken through one descriptor, so nothing can be swapped in
// between, and what is found is the very file or folder that was judged. A link of anyone else's
// gives nothing, with the last error saying "the way to PATH passes a link of another user's";
// a missing step gives nothing with the system's reason.
Descriptor OpenOnTrustedLinks(const std::string& path);

}  // namespace ravelo
