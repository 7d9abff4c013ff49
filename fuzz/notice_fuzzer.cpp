// Any bytes may arrive at a monitor, and none gives a page that cannot be shown.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "printing/notices.h"
#include "ravelo/driver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string start_page(reinterpret_cast<const char*>(kStartPageNotice),
                               sizeof kStartPageNotice - sizeof(char16_t));
  for (const std::string& message : {bytes, start_page + bytes}) {
    const auto notice = ravelo::ParseTextNotice(message);
    if (notice && (notice->page < 0 || notice->page == INT_MAX)) std::abort();
  }
  return 0;
}
