// Converters that meet at the driver, and the ends that a process may come to there.
#include <csignal>
#include <functional>
#include <future>
#include <thread>

#include "platform/folders.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "platform/text.h"
#include "tests/printing/scripted.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"

namespace ravelo::test {
namespace {

using namespace std::chrono_literals;
using Sharing = Scripted;

bool ConvertAlone(const std::string& document) {
  const DriverConverterGuard converter(CreateDriverConverter());
  return ConvertFileByDriver(*converter, Wide(document), Wide(document + ".pdf"), {}, nullptr);
}

void ChooseAnotherPrinter(const std::u16string& name) {
  SetRegistryValue(u"HKLM\\SYSTEM\\Printers\\" + name, u"Engine", u"/bin/sh");
  ASSERT_TRUE(SetDefaultPrinterName(name));
}

TEST_F(Sharing, ThreadsEachGetTheirOwnDocumentAndTheDefaultPrinterComesBack) {
  ChooseAnotherPrinter(u"Laser");
  const auto name = [](int thread, int round) {
    constexpr const char* kExtensions[] = {".doc", ".xlsx", ".txt"};
    return std::to_string(thread * 10 + round) + kExtensions[(thread + round) % 3];
  };
  std::vector<std::jthread> threads(6);
  for (int thread = 0; thread < std::ssize(threads); ++thread) {
    threads[thread] = std::jthread([=] {
      for (int round = 0; round < 4; ++round) {
        Write(name(thread, round), "sleep 5 print " + name(thread, round));
        EXPECT_TRUE(ConvertAlone(name(thread, round)));
      }
    });
  }
  threads.clear();
  for (int i = 0; i < 24; ++i)
    EXPECT_EQ(PdfText(name(i / 4, i % 4) + ".pdf", 1), name(i / 4, i % 4));
  EXPECT_EQ(GetDefaultPrinterName(), u"Laser");
  ExpectDriverAtRest();
}

// While Word is busy with a document, which it holds on to after printing.
TEST_F(Sharing, OnlyDocumentsOfOneQueueWaitForEachOther) {
  Write("word.htm", "print word");
  Write("other.xlsx", "print other");
  std::future<bool> word;
  std::thread meanwhile([&] {
    AwaitCall("a.doc");
    word = std::async(std::launch::async, ConvertAlone, "word.htm");
    EXPECT_TRUE(ConvertAlone("other.xlsx"));
    EXPECT_EQ(word.wait_for(200ms), std::future_status::timeout);
  });
  EXPECT_EQ(Print("a.doc", "print a sleep 3000"), 0);
  meanwhile.join();
  EXPECT_TRUE(word.get());
}

TEST_F(Sharing, ThePrinterChosenLastIsRestored) {
  for (const char16_t* printer : {u"Laser", u"Inkjet"}) {
    ChooseAnotherPrinter(printer);
    EXPECT_EQ(Print("a.doc", "print a"), 0);
    EXPECT_EQ(GetDefaultPrinterName(), kPrinterName);
  }
  converter_.reset();
  EXPECT_EQ(GetDefaultPrinterName(), u"Inkjet");
}

TEST_F(Sharing, AKilledCommandLeavesTheDriverToTheNext) {
  SetRegistryValue(kDriverKey, u"General", u"/users.ini");
  Write("a.doc", "hang\nprint again");
  const Program command({kRaveloCommand, "convert", "a.doc", "-o", "first"});
  AwaitCall("a.doc");
  EXPECT_NE(Registry::Read().GetString(kDriverKey, u"General"), u"/users.ini");
  command.Signal(SIGKILL);
  command.Wait();

  EXPECT_EQ(Registry::Read().GetString(kDriverKey, u"General"), u"/users.ini");
  EXPECT_EQ(Ravelo({"convert", "a.doc", "-o", "second"}).status, 0);
  EXPECT_EQ(PdfText("second/a.pdf", 1), "again");
}

TEST_F(Sharing, APrinterThatIsNoLongerInstalledIsGivenBackAllTheSame) {
  ChooseAnotherPrinter(u"Laser");
  EXPECT_EQ(Print("a.doc", "print a"), 0);
  SetRegistryValue(u"HKLM\\SYSTEM\\Printers\\Laser", u"Engine", u"/missing");
  converter_.reset();
  EXPECT_EQ(GetDefaultPrinterName(), u"Laser");
}

TEST_F(Sharing, TheNextCommandGivesBackThePrinterThatAKilledOneReplaced) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    std::u16string expected;
  };
  const Case cases[] = {
      {"nothing else happens", [] {}, u"Laser"},
      {"the printer is no longer installed",
       [] { SetRegistryValue(u"HKLM\\SYSTEM\\Printers\\Laser", u"Engine", u"/missing"); },
       u"Laser"},
      {"the user chooses another printer", [] { ChooseAnotherPrinter(u"Inkjet"); }, u"Inkjet"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ChooseAnotherPrinter(u"Laser");
    Write("a.doc", "hang\nprint again");
    std::filesystem::remove("a.doc.calls");
    const Program command({kRaveloCommand, "convert", "a.doc", "-o", "first", "--overwrite"});
    AwaitCall("a.doc");
    command.Signal(SIGKILL);
    command.Wait();
    EXPECT_EQ(GetDefaultPrinterName(), kPrinterName);

    each.meanwhile();
    EXPECT_EQ(Ravelo({"convert", "a.doc", "-o", "second", "--overwrite"}).status, 0);
    EXPECT_EQ(GetDefaultPrinterName(), each.expected);
    ExpectDriverAtRest();
  }
}

TEST_F(Sharing, AFatalSignalRestoresTheSettingsAndTakesItsCourse) {
  const std::string addin = WideToUtf8(UserDataFolder() + kDriverIniFolder + kWordAddinFile);
  Write(addin, "[General]\n");
  converter_->office_options.Note = true;
  for (const int signal : {SIGABRT, SIGTERM}) {
    on_event_ = [=](const std::string&) { raise(signal); };
    EXPECT_EXIT(Print("a.doc", "password secret"), ::testing::KilledBySignal(signal), "");
    EXPECT_EQ(Read(addin), "[General]\n");
    ExpectDriverAtRest();
  }
}

}  // namespace
}  // namespace ravelo::test
