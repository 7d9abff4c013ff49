#include "platform/message_window.h"

#include <climits>
#include <random>

#include "platform/text.h"

namespace ravelo {
namespace {

std::u16string QueueName(int window) { return u"window " + IntToWString(window); }

}  // namespace

MessageWindow MessageWindow::Create() {
  // A handle is drawn by lot, so that a late message cannot reach a newer window.
  constexpr int kDraws = 4;
  std::random_device random;
  MessageWindow window;
  for (int draw = 0; draw < kDraws && !window; ++draw) {
    window.handle_ = std::uniform_int_distribution(1, INT_MAX)(random);
    window.queue_ = Mailbox::Create(QueueName(window.handle_));
  }
  return window;
}

void MessageWindow::DispatchMessages(const Procedure& procedure) {
  queue_.Serve([&](std::string_view bytes) {
    const std::u16string text = Utf8ToWide(bytes);
    procedure(std::u16string_view(text).substr(text.find(u' ') + 1), ParseInt(text));
  });
}

bool SendWindowMessage(int window, std::u16string_view message, int parameter) {
  return SendToMailbox(QueueName(window), std::to_string(parameter) + ' ' + WideToUtf8(message));
}

}  // namespace ravelo
