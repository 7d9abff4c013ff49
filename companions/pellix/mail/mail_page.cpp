/*
 * Builds the HTML page for one mail message. MailPage takes the bytes and MailPageOfFile a path;
 * both start GMime, skip a leading kUtf8Mark and give a stream to PageOf. PageOf parses it, turns
 * the shown headers into table rows, has ReadBody produce the body and the attachment names, and
 * fills kPage. Header text is escaped on its way into the page, whereas the body arrives as
 * finished HTML.
 */
#include "companions/pellix/mail/mail_page.h"

#include <fcntl.h>
#include <fmt/format.h>

#include <map>
#include <mutex>
#include <stdexcept>

#include "companions/pellix/common/glib_owner.h"
#include "companions/pellix/common/helper.h"
#include "companions/pellix/mail/body.h"
#include "companions/pellix/mail/html.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo::pellix {
namespace {

// A format string for fmt: doubled braces come out as single ones in the style sheet, and the
// three empty pairs take the title, the table rows and the body, in that order and already as
// HTML.
constexpr char kPage[] = R"(<!DOCTYPE html>
<html><head><meta http-equiv="Content-Type" content="text/html; charset=utf-8">
<title>{}</title>
<style>
@page {{ margin: 2cm }}
p, td, div, blockquote {{ font-family: "Liberation Sans"; font-size: 10.5pt }}
pre {{ font-family: "Liberation Mono"; font-size: 9.5pt }}
</style></head>
<body>
<table width="100%" cellpadding="2" cellspacing="0">
{}</table>
<hr>
{}</body></html>
)";

constexpr char kRow[] = R"(<tr valign="top">
<td width="17%"><p style="margin-bottom: 0cm"><b>{}:</b></p></td>
<td width="83%"><p style="margin-bottom: 0cm">{}</p></td></tr>
)";

void StartGMime() {
  static std::once_flag started;
  std::call_once(started, g_mime_init);
}

Owned<GMimeMessage> Parse(GMimeStream* mail) {
  const Owned<GMimeParser> parser(g_mime_parser_new_with_stream(mail));
  return Owned<GMimeMessage>(g_mime_parser_construct_message(parser.get(), nullptr));
}

// The decoded values of all headers of that name, in the sender's own words.
std::string HeaderOf(GMimeMessage* message, const char* name) {
  GMimeHeaderList* headers = g_mime_object_get_header_list(GMIME_OBJECT(message));
  std::vector<std::string> values;
  for (int i = 0; i < g_mime_header_list_get_count(headers); ++i) {
    GMimeHeader* header = g_mime_header_list_get_header_at(headers, i);
    // Header names match in any case, and repeated headers are joined, so two To headers with A
    // and B give "A, B".
    if (g_ascii_strcasecmp(g_mime_header_get_name(header), name) != 0) continue;
    if (const char* value = g_mime_header_get_value(header); value && *value) {
      values.emplace_back(value);
    }
  }
  return fmt::format("{}", fmt::join(values, ", "));
}

// A header may be as long as the message, and the office suite would take far longer than it is
// given to lay out a cell of megabytes.
std::string Shown(std::string value) {
  constexpr size_t kLongestHeader = 16 << 10;
  if (value.size() <= kLongestHeader) return value;
  const size_t kept = CutText(value, kLongestHeader).size();
  // Counted before the value is cut. If CutText keeps 16,384 of 20,000 bytes, the notice speaks of
  // 3,616.
  const size_t left_out = value.size() - kept;
  value.resize(kept);
  return value + fmt::format("… [{} more bytes left out]", left_out);
}

std::string Row(const char* label, const std::string& value) {
  if (value.empty()) return "";
  return fmt::format(kRow, label, Escape(value));
}

std::string PageOf(GMimeStream* mail) {
  const Owned<GMimeMessage> message = Parse(mail);
  if (!message) throw std::runtime_error("not a mail message");
  constexpr const char* kShownHeaders[] = {"From", "To", "Cc", "Bcc", "Date", "Subject"};
  std::map<std::string_view, std::string> headers;
  for (const char* name : kShownHeaders) headers[name] = Shown(HeaderOf(message.get(), name));
  // GMime can build a message from bytes that are no mail, so at least one of these three headers
  // is required; Cc or Date alone is not enough.
  if (headers["From"].empty() && headers["To"].empty() && headers["Subject"].empty()) {
    throw std::runtime_error("not a mail message");
  }
  std::string rows;
  for (const char* name : kShownHeaders) rows += Row(name, headers[name]);

  const Body body = ReadBody(message.get());
  // The names are known only once ReadBody has run, so this row comes last.
  rows += Row("Attachments", Shown(fmt::format("{}", fmt::join(body.attachments, "; "))));
  return fmt::format(kPage, Escape(headers["Subject"]), rows, body.html);
}

}  // namespace

std::string MailPage(std::string_view mail) {
  StartGMime();
  if (mail.starts_with(kUtf8Mark)) mail.remove_prefix(kUtf8Mark.size());
  const Owned<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(mail.data(), mail.size()));
  return PageOf(stream.get());
}

std::string MailPageOfFile(const std::string& path) {
  StartGMime();
  const Descriptor file = OpenForReading(Utf8ToWide(path));
  if (!file) ThrowLastError();
  // The stream closes what it is given.
  const int own = fcntl(file.get(), F_DUPFD_CLOEXEC, 0);
  if (own < 0 && !FailWithErrno()) ThrowLastError();
  const Owned<GMimeStream> whole(g_mime_stream_fs_new(own));
  std::string mark(kUtf8Mark.size(), '\0');
  // A file shorter than the mark gives a short read and is taken as unmarked.
  const bool is_marked =
      g_mime_stream_read(whole.get(), mark.data(), mark.size()) == std::ssize(mark) &&
      mark == kUtf8Mark;
  // The substream has its own start, so bytes read for the test still reach the parser when they
  // were no mark; -1 leaves the end open.
  const Owned<GMimeStream> mail(
      g_mime_stream_substream(whole.get(), is_marked ? std::ssize(mark) : 0, -1));
  return PageOf(mail.get());
}

}  // namespace ravelo::pellix
