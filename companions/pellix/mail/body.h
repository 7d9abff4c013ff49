#pragma once

#include <gmime/gmime.h>

#include <string>
#include <vector>

namespace ravelo::pellix {

struct Body {
  std::string html;
  // The names of the parts that are attached or cannot be shown.
  std::vector<std::string> attachments;
};

// Throws when the message has a text that cannot be shown.
Body ReadBody(GMimeMessage* message);

}  // namespace ravelo::pellix
