// pellix-mail SOURCE PAGE: writes a MIME message as an HTML page for the office helper to lay out.
#include "companions/pellix/common/helper.h"
#include "companions/pellix/mail/mail_page.h"
#include "platform/files.h"
#include "platform/text.h"

int main(int argc, char** argv) {
  using namespace ravelo;
  return pellix::HelperMain(argc, argv, 2, [](const std::vector<std::string>& arguments) {
    if (!WriteFile(Utf8ToWide(arguments[1]), pellix::MailPageOfFile(arguments[0]))) {
      pellix::ThrowLastError();
    }
  });
}
