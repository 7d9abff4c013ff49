// The driver's notices, as they are recognised in window messages and in texts.
#pragma once

#include <optional>
#include <string_view>

namespace ravelo {

struct Notice {
  enum Kind { kStartDoc, kEndDoc, kStartPage, kEndPage, kAbort, kFinish };

  Kind kind;
  int page = 0;  // Of kStartPage, from 0.

  bool operator==(const Notice&) const = default;
};

// Both give nothing for what is no notice or a malformed one.
std::optional<Notice> NoticeOfMessage(std::u16string_view message, int parameter);
// The bytes are zero-terminated UTF-16.
std::optional<Notice> ParseTextNotice(std::string_view bytes);

}  // namespace ravelo
