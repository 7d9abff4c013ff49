/*
 * Checks how news from the driver reaches the converter, from whole runs down to single messages.
 * The first test prints with every kind of monitor and expects the same events from each. The
 * others feed the parser of text notices by hand, and speak to a mailbox from a child process
 * under another user id.
 */
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>

#include "platform/mailbox.h"
#include "platform/text.h"
#include "printing/notices.h"
#include "ravelo/errors.h"
#include "tests/printing/scripted.h"
#include "tests/support/judges.h"

namespace ravelo::test {
namespace {

using Monitors = Scripted;

// Gives the raw bytes of the UTF-16 units without a terminator, so that callers decide whether one
// follows.
std::string Bytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

TEST_F(Monitors, OfAllKindsHearTheDriverOnTheirThreads) {
  for (const MonitorKind kind :
       {MonitorKind::kWindow, MonitorKind::kPipe, MonitorKind::kMailSlot}) {
    converter_->monitor_kind = kind;
    const std::string text = std::to_string(static_cast<int>(kind));
    EXPECT_EQ(Print("a.doc", "print " + text), 0);
    EXPECT_EQ(events_, "start page0 page1 finish");
    // The script's text is page one and "end" is page two, which accounts for page0 and page1
    // among the events.
    EXPECT_EQ(PdfText("out.pdf"), text + " end");
    EXPECT_EQ(Print("a.txt", "start abort"), DRIVER_E_PRINT_FAILED);
    ExpectDriverAtRest();
  }
}

TEST(Notices, AreIgnoredWhenMalformed) {
  const auto parse = [](const std::u16string& text) {
    return ParseTextNotice(Bytes(text + u'\0'));
  };
  const std::u16string page = kStartPageNotice;
  EXPECT_EQ(parse(page + u"(3)"), (Notice{Notice::kStartPage, 3}));
  EXPECT_EQ(parse(kAbortNotice), Notice{Notice::kAbort});
  // The eleven nines are too large for an int. The last one has the value 1 and is refused all the
  // same, for its twelve digits.
  for (const char16_t* rest :
       {u"", u"(", u"()", u"(3", u"(-1)", u"(3x)", u"(99999999999)", u"(000000000001)"}) {
    EXPECT_EQ(parse(page + rest), std::nullopt) << WideToUtf8(rest);
  }
  EXPECT_EQ(parse(kStartDocNotice + std::u16string(u"!")), std::nullopt);
  EXPECT_EQ(ParseTextNotice(Bytes(kFinishNotice)), std::nullopt);
  // A single zero byte is only half a UTF-16 unit, so it does not end the text.
  EXPECT_EQ(ParseTextNotice(Bytes(kFinishNotice) + '\0'), std::nullopt);
}

TEST(Mailboxes, HearThisUserOnly) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can speak as another user";
  const std::u16string name = u"test " + IntToWString(getpid());
  Mailbox mailbox = Mailbox::Create(name);
  ASSERT_TRUE(mailbox);

  for (const uid_t user : {0, 65534}) {
    // By hand, because SendToMailbox itself would not talk to another user's mailbox.
    sockaddr_un address{.sun_family = AF_UNIX};
    // Leaving the first byte zero puts the name in Linux's abstract namespace, where there is no
    // file whose permissions could keep others out. The length given to connect covers the whole
    // array, so the trailing zeros are part of the name.
    CopyToField(std::span(address.sun_path).subspan(1), "ravelo/" + WideToUtf8(name));
    const pid_t sender = fork();
    if (sender == 0) {
      // The child gives up root for itself alone, so the test can go on as root.
      const int channel = setuid(user) == 0 ? socket(AF_UNIX, SOCK_SEQPACKET, 0) : -1;
      _exit(connect(channel, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            write(channel, "hello", 5) != 5);
    }
    int status = -1;
    waitpid(sender, &status, 0);
    // Even the other user connects and writes without error; its message must be dropped on the
    // receiving side.
    ASSERT_EQ(status, 0);

    std::string heard;
    // The sender has already ended, so everything it sent is waiting, and the loop can stop as
    // soon as nothing is ready.
    while (WaitForAny({mailbox.descriptor()}, kNoWait)) {
      mailbox.Serve([&](std::string_view message) { heard = message; });
    }
    EXPECT_EQ(heard, user == 0 ? "hello" : "");
  }
}

}  // namespace
}  // namespace ravelo::test
