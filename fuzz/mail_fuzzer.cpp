// Whatever a mail holds, its page names no other file than the pictures that it carries, and
// however often the mail names its pictures, the page stays within a bound.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "companions/pellix/mail/html.h"
#include "companions/pellix/mail/mail_page.h"
#include "companions/pellix/mail/picture.h"

namespace {

void CheckReferences(const std::string& html) {
  for (size_t at = 0; (at = html.find("<img", at)) != std::string::npos; ++at) {
    if (html.find("src=\"", at) != html.find("src=\"data:image/", at)) std::abort();
  }
  for (const char* element : {"<link", "<object", "<iframe", "<script", "<embed", "<base"}) {
    if (html.find(element) != std::string::npos) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace ravelo::pellix;
  const std::string bytes(data, data + size);
  CheckReferences(SafeHtml(bytes, [](const std::string&, int) { return ""; }));
  try {
    const std::string page = MailPage(bytes);
    CheckReferences(page);
    // Pictures grow by a third in base64; any text, by at most a few times.
    if (std::ssize(page) > 2 * kMostPictureBytes + 16 * std::ssize(bytes) + 4096) std::abort();
  } catch (const std::runtime_error&) {
    return 0;  // A refusal is a sound answer.
  }
  return 0;
}
