/*
 * Delivers the notices of a print job to the monitor: as a window message when the General file
 * gives a window, otherwise as text to a named mailbox. With neither, nothing goes out and sending
 * still succeeds, so a job can run unwatched.
 */
#include "companions/driver/notifier.h"

#include "platform/last_error.h"
#include "platform/mailbox.h"
#include "platform/message_window.h"
#include "platform/text.h"
#include "ravelo/driver.h"

namespace ravelo::driver {
namespace {

bool SendAsText(std::u16string_view mailbox, std::u16string_view notice, int page) {
  std::u16string text(notice);
  if (notice == kStartPageNotice) text += u'(' + IntToWString(page) + u')';
  // The size is in bytes and includes the terminator: a text of 4 characters gives (4 + 1) * 2 =
  // 10.
  const size_t size_with_terminator = (text.size() + 1) * sizeof(char16_t);
  return SendToMailbox(mailbox,
                       {reinterpret_cast<const char*>(text.c_str()), size_with_terminator});
}

}  // namespace

Notifier::Notifier(const IniFile& general)
    : window_(general.GetInt(u"General", u"MonitorWnd")),
      mailbox_(general.GetString(u"General", u"MonitorName")) {}

bool Notifier::Send(std::u16string_view notice, int page) const {
  const bool handled = window_ != 0 ? SendWindowMessage(window_, notice, page)
                                    : mailbox_.empty() || SendAsText(mailbox_, notice, page);
  return handled || Fail(kGeneralFailure, "the print job was withdrawn");
}

}  // namespace ravelo::driver
