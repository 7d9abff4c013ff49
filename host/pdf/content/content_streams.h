#pragma once

#include <string>
#include <vector>

#include "host/pdf/objects.h"

namespace ravelo::pdfhost {

// The streams of a page's /Contents, or a form by itself.
Objects StreamsOf(Object contents);

struct DecodedContent {
  std::string bytes;
  // False when a stream is damaged, has an unknown filter or is absurdly long. The bytes are then
  // what could be had, which is what a viewer shows.
  bool whole = true;
  // True when it is absurdly long: the bytes are only its beginning, and a viewer shows more.
  bool cut = false;
};

DecodedContent Decode(const Object& contents);

// What stands for a content must hold all of it. Throws for one that is cut.
void RequireUncut(const DecodedContent& content);

// A few kilobytes can unpack to a content that would use up the memory. Throws past the limit.
void RequireModestContent(size_t amount, size_t limit);

}  // namespace ravelo::pdfhost
