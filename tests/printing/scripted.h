#pragma once

#include <deque>
#include <functional>
#include <string>

#include "printing/driver_converter.h"
#include "tests/support/hosted.h"

namespace ravelo::test {

// Makes scripted_application.cpp the print component and the "print" verb of text and ".odt" files.
void UseScriptedApplication();

void SetRegistryValue(std::u16string_view key, std::u16string_view name, std::u16string_view value);

// Returns when the scripted application has been asked to print the document.
void AwaitCall(const std::string& document);

// A converter that prints with the scripted application.
class Scripted : public Hosted {
 protected:
  Scripted();

  // Writes the document and converts it to "out.pdf". Gives the last error, or 0 for success.
  uint32_t Print(const std::string& document, const std::string& script);
  uint32_t Convert(const std::string& source, const std::string& destination = "out.pdf");

  // No event is held, no setting is redirected, and no temporary file or record of a replaced
  // printer is left.
  static void ExpectDriverAtRest();

  DriverConverterGuard converter_;
  DriverIniFiles ini_files_;
  // The latest conversion's events, such as "start page0 finish".
  std::string events_;
  std::function<void(const std::string& event)> on_event_;
  std::deque<std::string> passwords_;

 private:
  static void Note(void* self, const std::string& event);
};

}  // namespace ravelo::test
