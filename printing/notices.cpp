#include "printing/notices.h"

#include <climits>
#include <cstring>
#include <string>

#include "platform/text.h"
#include "ravelo/driver.h"

namespace ravelo {
namespace {

const std::pair<std::u16string_view, Notice::Kind> kKinds[] = {
    {kStartDocNotice, Notice::kStartDoc},   {kEndDocNotice, Notice::kEndDoc},
    {kStartPageNotice, Notice::kStartPage}, {kEndPageNotice, Notice::kEndPage},
    {kAbortNotice, Notice::kAbort},         {kFinishNotice, Notice::kFinish},
};

// The 3 of "...(3)".
std::optional<int> ParsePage(std::u16string_view text) {
  constexpr size_t kMostDigits = 11;
  const size_t opening = text.find(u'(');
  if (opening == std::u16string_view::npos || !text.ends_with(u')')) return std::nullopt;
  const std::u16string_view digits = text.substr(opening + 1, text.size() - opening - 2);
  if (digits.empty() || digits.size() > kMostDigits ||
      digits.find_first_not_of(u"0123456789") != std::u16string_view::npos) {
    return std::nullopt;
  }
  return ParseInt(digits);
}

}  // namespace

std::optional<Notice> NoticeOfMessage(std::u16string_view message, int parameter) {
  for (const auto& [text, kind] : kKinds) {
    if (message != text) continue;
    if (kind != Notice::kStartPage) return Notice{kind};
    // Whoever shows the page adds one.
    if (parameter >= 0 && parameter < INT_MAX) return Notice{kind, parameter};
  }
  return std::nullopt;
}

std::optional<Notice> ParseTextNotice(std::string_view bytes) {
  std::u16string text(bytes.size() / sizeof(char16_t), u'\0');
  if (!text.empty()) std::memcpy(text.data(), bytes.data(), text.size() * sizeof(char16_t));
  const size_t terminator = text.find(u'\0');
  if (terminator == std::u16string::npos) return std::nullopt;
  text.resize(terminator);

  if (!text.starts_with(kStartPageNotice)) return NoticeOfMessage(text, 0);
  const std::optional<int> page = ParsePage(text);
  return page ? NoticeOfMessage(kStartPageNotice, *page) : std::nullopt;
}

}  // namespace ravelo
