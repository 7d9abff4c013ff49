/*
 * Sets up the scripted application in place of the real one and runs conversions against it. The
 * constructor registers the program before it creates the converter. Print then stores a script as
 * the document and hands over to Convert, which fills a table of callbacks, runs the conversion
 * and returns 0 or the error code. All callbacks go through Note, which adds to events_, so a test
 * can compare the whole course of a job with one string.
 */
#include "tests/printing/scripted.h"

#include <thread>

#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/text.h"

namespace ravelo::test {

using namespace std::chrono_literals;

void SetRegistryValue(std::u16string_view key, std::u16string_view name,
                      std::u16string_view value) {
  // A failed ASSERT leaves only this function; the calling test is marked as failed but goes on.
  ASSERT_TRUE(Registry::Update([&](Registry& registry) { registry.Set(key, name, value); }));
}

// The same program serves as the driver's engine, as the component and as the print command of the
// shell. Giving .odt the type of text files provides it with the shell as a second way.
void UseScriptedApplication() {
  const std::u16string program = Utf8ToWide(SCRIPTED_APPLICATION);
  SetRegistryValue(u"HKLM\\SYSTEM\\Printers\\Tavrin PDF", u"Engine", program);
  SetRegistryValue(u"HKCR\\SVexPrint.Application\\LocalServer", u"@", program);
  SetRegistryValue(u"HKCR\\txtfile\\shell\\print\\command", u"@", program);
  SetRegistryValue(u"HKCR\\.odt", u"@", u"txtfile");
}

void AwaitCall(const std::string& document) {
  const Deadline deadline(60s);
  while (!Exists(document + ".calls") && !deadline.HasPassed()) std::this_thread::sleep_for(5ms);
  // The loop also ends when its 60 seconds are over, so the file has to be checked once more.
  ASSERT_TRUE(Exists(document + ".calls"));
}

Scripted::Scripted() {
  UseScriptedApplication();
  converter_.reset(CreateDriverConverter());
  // The application is warm, and the types are known, before a test shortens the time-out.
  EXPECT_TRUE(IsExtensionPrintable(*converter_, u".doc"));
}

// The table takes plain functions, so the test object arrives as an untyped pointer. The event is
// recorded before the hook runs, and a hook that sleeps holds up the callback.
void Scripted::Note(void* self, const std::string& event) {
  Scripted& test = *static_cast<Scripted*>(self);
  test.events_ += (test.events_.empty() ? "" : " ") + event;
  if (test.on_event_) test.on_event_(event);
}

uint32_t Scripted::Print(const std::string& document, const std::string& script) {
  Write(document, script);
  // Removes the record of an earlier run under the same name, so that the file lists this run's
  // calls only. Convert by itself leaves it in place.
  std::filesystem::remove(document + ".calls");
  return Convert(document);
}

uint32_t Scripted::Convert(const std::string& source, const std::string& destination) {
  const DriverEventTable table = {
      .context = this,
      .StartDoc = [](void* self, uint32_t, const char16_t*) { Note(self, "start"); },
      .StartPage = [](void* self, uint32_t,
                      int page) { Note(self, "page" + std::to_string(page)); },
      .Finish = [](void* self, uint32_t) { Note(self, "finish"); },
      .Abort = [](void* self, uint32_t) { Note(self, "abort"); },
      .GetPassword = [](void* self, const char16_t*) -> Password {
        Note(self, "ask");
        auto& passwords = static_cast<Scripted*>(self)->passwords_;
        // No value means that the user gave up, which is not the same as an empty password. Each
        // password is handed out once.
        if (passwords.empty()) return std::nullopt;
        const std::string password = passwords.front();
        passwords.pop_front();
        return password;
      },
      .PasswordFailed = [](void* self, const char16_t*) { Note(self, "refused"); }};
  // From here on events_ describes this conversion alone.
  events_.clear();
  const bool converted = ConvertFileByDriver(*converter_, Utf8ToWide(source),
                                             Utf8ToWide(destination), ini_files_, &table);
  // The error is read straight after the failed call, before another call could replace it.
  return converted ? 0 : GetLastError();
}

// Proves that a run gave back all it borrowed: every named event can be taken, the settings path
// in force equals the lasting one, and neither temporary files nor notes of replaced printers
// remain. It also holds after failed and cancelled jobs, so tests call it whatever the outcome.
void Scripted::ExpectDriverAtRest() {
  for (const char16_t* name : {u"Tavrin PDF Driver Write INI", u"Set Default Tavrin PDF Driver",
                               u"Merivox PDFCmd For WinWord"}) {
    EXPECT_TRUE(EventHold().Take(NamedEvent::Open(name)));
  }
  EXPECT_EQ(Registry::Read().GetString(kDriverKey, u"General"),
            Registry::ReadLasting().GetString(kDriverKey, u"General"));
  EXPECT_THAT(TemporaryFiles(), ::testing::IsEmpty());
  EXPECT_THAT(List(WideToUtf8(StateFolder()) + "replaced-printers"), ::testing::IsEmpty());
}

}  // namespace ravelo::test
