// Stands in for the office helper. A document is a script of the words in Perform, with a line for
// each request that comes for it; the last line repeats. Requests are noted in "<document>.calls".

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <new>
#include <sstream>
#include <thread>

#include "companions/driver/notifier.h"
#include "companions/driver/printer_driver.h"
#include "platform/files.h"
#include "platform/folders.h"
#include "platform/helper.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "tests/support/sample_pdf.h"

namespace ravelo::test {
namespace {

std::string NextLine(const Request& request) {
  const std::string calls = request[1] + ".calls";
  const auto earlier = std::ranges::count(ReadFile(Utf8ToWide(calls)).value_or(""), '\n');
  std::ofstream(calls, std::ios::app)
      << request[0] << (request.size() > 3 ? ' ' + request[3] : "") << '\n';

  std::ifstream script(request[1]);
  std::string line;
  for (int i = 0; i <= earlier && script.peek() != EOF; ++i) std::getline(script, line);
  return line;
}

// Keeps the files that the driver is pointed at as "<document>.General" and so on, and the Word
// add-in's settings as "<document>.addin".
void KeepSettings(const std::string& document) {
  const Registry registry = Registry::Read();
  for (const std::u16string name :
       {u"General", u"Compression", u"FontEmbed", u"Destination", u"SecurityControls"}) {
    CopyFile(registry.GetString(kDriverKey, name), Utf8ToWide(document) + u'.' + name);
  }
  CopyFile(UserDataFolder() + kDriverIniFolder + kWordAddinFile, Utf8ToWide(document) + u".addin");
}

Answer Perform(const Request& request) {
  if (request[0] == "GetSupportFileTypes") return {1, ".DOC;.DOCM;.HTM;.MSG;.ODT;.XLSX;"};
  const driver::Notifier notifier(
      IniFile::Load(Registry::Read().GetString(kDriverKey, u"General")));
  std::istringstream words(NextLine(request));
  const auto next = [&] { return *std::istream_iterator<std::string>(words); };
  for (std::string word; words >> word;) {
    if (word == "print") {
      std::string pdf = SamplePdf({next(), "end"});
      if (!driver::PrintToDefaultPrinter([&](auto&) { return pdf; })) return {kPrintRefused};
    }
    if (word == "password" && next() != request[2]) return {kPrintNeedsPassword};
    if (word == "answer") return {std::stoi(next()), "scripted answer"};
    if (word == "keep-settings") KeepSettings(request[1]);
    if (word == "sleep") std::this_thread::sleep_for(Duration(std::stoi(next())));
    if (word == "hang") pause();
    if (word == "crash") raise(SIGKILL);
    if (word == "exhaust") throw std::bad_alloc();
    if (word == "start") notifier.Send(kStartDocNotice);
    if (word == "page") notifier.Send(kStartPageNotice, 0);
    if (word == "abort") notifier.Send(kAbortNotice);
    if (word == "finish") notifier.Send(kFinishNotice);
  }
  return {kPrintDone};
}

}  // namespace
}  // namespace ravelo::test

int main() { ravelo::ServeRequests(ravelo::test::Perform); }
