/*
 * Runs jobs that join sources into one result, as a combined, layered or packaged PDF, and checks
 * the status, the events the host hears and what is delivered. The fixture writes two good PDFs
 * and a bad one into a sandbox folder and gives a RecordingHost a destination that reads the
 * member result. A test first changes settings, passwords or callbacks, then calls Run, then looks
 * at the events and the files. The tests named CombiningCommands use the same fixture but go
 * through the command line.
 */
#include <fmt/core.h>

#include <filesystem>
#include <thread>

#include "platform/text.h"
#include "ravelo/errors.h"
#include "tests/merge/samples.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/recording_host.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/settings.h"

namespace ravelo::test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;

class CombinedJobs : public Sandbox {
 protected:
  CombinedJobs() {
    Write("a.pdf", SamplePdf({"first"}));
    Write("b.pdf", SamplePdf({"second"}, "/CropBox [0 0 612 740]"));
    Write("bad.pdf", "not a PDF");
    host.settings.Mode = kModeCombine;
    // The lambda reads result at the time of the call, so a test changes the destination just by
    // assigning result before Run.
    host.destination = [this](const std::string&) { return result; };
  }
  // This runs after each test body, so every test here also checks that its jobs left no temporary
  // file.
  ~CombinedJobs() override { EXPECT_THAT(TemporaryFiles(), IsEmpty()); }

  RecordingHost host;
  std::string result = "out/all.pdf";
};

TEST_F(CombinedJobs, TheHostHearsOfEachStepAndOfPasswordsByTheSourcesName) {
  WriteLocked("locked.pdf", "hidden");
  // The first password is refused and the second accepted, which is why the events below ask for
  // locked.pdf twice.
  host.passwords = {"wrong", "secret"};
  EXPECT_EQ(host.Run({"a.pdf", "locked.pdf"}), kStatusDone);
  EXPECT_THAT(host.events(),
              ElementsAre("Combining the files", EndsWith("/a.pdf"), "password locked.pdf",
                          "The password for locked.pdf was refused", "password locked.pdf",
                          EndsWith("/locked.pdf"), "Combined the files", "Finishing out/all.pdf",
                          "Finished out/all.pdf", "done out/all.pdf", "The job is done", "end 0"));
  EXPECT_EQ(PdfText(result), "first hidden");
}

TEST_F(CombinedJobs, OneSourceIsNothingToDoAndNoUsableSourceIsAFailure) {
  EXPECT_EQ(host.Run({"a.pdf"}), kStatusDone);
  // An older file stands at the destination, so the empty folder below shows that a failed job
  // takes it away too.
  Write(result, "");
  EXPECT_EQ(host.Run({"bad.pdf", "missing.pdf"}), kStatusFailed);
  EXPECT_THAT(host.events(), Contains("Could not combine the files"));
  EXPECT_THAT(List("out"), IsEmpty());
}

TEST_F(CombinedJobs, ThreadsThatCheckJpegsAheadLeaveOutADamagedOneWithItsReason) {
  ASSERT_EQ(RunProgram({"convert", "-size", "300x200", "-seed", "1", "plasma:", "a.jpg"}).status,
            0);
  const std::string sound = Read("a.jpg");
  for (const char* name : {"b.jpg", "c.jpg"}) Write(name, sound);
  Write("cut.jpg", sound.substr(0, sound.size() / 3));
  std::vector<std::string> failures;
  host.threaded = true;
  // The detail is read inside the callback, while the failure being reported is still the last
  // error.
  host.on_event = [&](const std::string& event) {
    if (event.starts_with("Could not")) failures.push_back(event + ": " + RaveloLastErrorDetail());
  };

  EXPECT_EQ(host.Run({"a.jpg", "b.jpg", "cut.jpg", "c.jpg"}), kStatusFailed);
  EXPECT_THAT(failures,
              ElementsAre("Could not convert cut.jpg: the JPEG image is cut off or damaged"));
  // Four sources less the damaged one leave three pages.
  EXPECT_EQ(PageCount(result), 3);
}

TEST_F(CombinedJobs, CancellingAtAnyPointLeavesNothing) {
  for (int polls = 0; polls < 4; ++polls) {
    Write(result, "");
    // Only one poll answers true: with polls at 2 the answers are false, false, true, and then
    // false again because left is negative. So the job must poll at least four times, and must
    // stop at the first true without asking again. The lambda is mutable because it counts down
    // its own copy.
    host.is_cancelled = [left = polls]() mutable { return left-- == 0; };
    EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusCancelled) << polls;
    EXPECT_THAT(List("out"), IsEmpty());
  }
}

TEST_F(CombinedJobs, ASourceIsReplacedOnlyByAResultThatHoldsIt) {
  WriteLocked("locked.pdf", "hidden");
  std::filesystem::copy_file(RAVELO_SOURCE_FOLDER "/examples/2-drawing.ps", "drawing.ps");
  for (const char* source : {"locked.pdf", "drawing.ps"}) {
    // The assignment makes the source itself the destination before its bytes are read. No
    // password is supplied for locked.pdf, so neither pass can put its source into the result, and
    // the file must keep its bytes.
    const std::string before = Read(result = source);
    EXPECT_EQ(host.Run({"a.pdf", source}), kStatusFailed);
    EXPECT_EQ(Read(source), before);
  }
  // The same file under another spelling. Here the result holds the source's page, so replacing it
  // is allowed.
  result = "./a.pdf";
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusDone);
  EXPECT_EQ(PdfText("a.pdf"), "first second");
}

TEST_F(CombinedJobs, AnUnfinishedResultIsDeliveredUnlessThatDoesHarm) {
  // A folder in the draft's place makes its save fail.
  host.on_event = [](const std::string& event) {
    if (!event.starts_with("Finishing")) return;
    // The inner parentheses join the literal to a std::string first; two C strings could not be
    // added. TemporaryFiles().at(0) throws if the job has no draft at this point.
    const std::string draft = std::getenv("RAVELO_HOME") + ("/tmp/" + TemporaryFiles().at(0));
    std::filesystem::remove(draft);
    std::filesystem::create_directory(draft);
  };
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusFailed);
  EXPECT_THAT(host.events(), IsSupersetOf({"Could not finish out/all.pdf", "done out/all.pdf"}));

  EXPECT_EQ(host.Run({"b.pdf", "a.pdf"}), kStatusFailed);
  // The second run had its sources the other way round, so this text is still the first run's: an
  // unfinished result does not replace a file that is already there.
  EXPECT_EQ(PdfText(result), "first second");

  WriteList("security.ini", "OpenPassword=secret\nEncryptionLevel=2560");
  CopyToField(host.settings.SetData.SecurityIni, Wide("security.ini"));
  host.settings.SetData.SecuritySection = 1;
  // A new name, so nothing older is in the way. The result is held back because without the
  // finishing step it would lack the password that the settings ask for.
  result = "out/protected.pdf";
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusFailed);
  EXPECT_FALSE(Exists(result));

  host.on_event = [](const std::string&) {};
  host.settings.SetData.Tagging = 1;  // Which takes the result through a file.
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusDone);
  // The soundness check is given no password, so its refusal, together with the text read with the
  // password below, shows that the result is protected.
  EXPECT_FALSE(IsSoundPdf(result));
  EXPECT_EQ(PdfText(result, 0, "secret"), "first second");
}

// However the job is run, a set that asks for a password that it cannot have delivers nothing.
TEST_F(CombinedJobs, NoModeDeliversWhatTheSetSaysToProtectWithoutItsPassword) {
  // The test never writes moved.ini, so the password cannot be found in any mode.
  CopyToField(host.settings.SetData.SecurityIni, Wide("moved.ini"));
  host.settings.SetData.SecuritySection = 2;
  for (const int mode : {kModeEachFile, kModeCombine, kModeLayers, kModePackage}) {
    SCOPED_TRACE(mode);
    host.settings.Mode = mode;
    // One destination per source is needed when each file is converted alone; the other modes
    // share a single result, and so report a single failure to finish.
    host.destination = [this, mode](const std::string& source) {
      return mode == kModeEachFile ? "out/" + source : result;
    };
    EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusFailed);
    EXPECT_THAT(List("out"), IsEmpty());
    if (mode == kModeEachFile) {
      EXPECT_THAT(host.events(), IsSupersetOf({"Could not finish out/a.pdf", "report a.pdf -1",
                                               "Could not finish out/b.pdf", "report b.pdf -1"}));
    } else {
      EXPECT_THAT(host.events(), Contains("Could not finish out/all.pdf"));
    }
  }
}

TEST_F(CombinedJobs, APackageHoldsItsSourcesAsTheyAre) {
  // A locked PDF under another extension. It is attached byte for byte without asking for a
  // password and listed as a.pdf, so two entries bear the same name.
  WriteLocked("a.cpy", "hidden");
  // The trailing Z gives the time in UTC, which is the form expected in the entry's /ModDate.
  ASSERT_EQ(RunProgram({"touch", "-d", "2001-02-03 04:05:06Z", "a.pdf"}).status, 0);
  host.settings.Mode = kModePackage;
  host.settings.SetData.PdfVersion = kPdf13;
  EXPECT_EQ(host.Run({"a.pdf", "a.cpy"}), kStatusDone);
  EXPECT_THAT(Attachments(result), ElementsAre("a.pdf " + Read("a.pdf"), "a.pdf " + Read("a.cpy")));
  EXPECT_THAT(PdfText(result), HasSubstr("This page is only the cover."));
  EXPECT_THAT(PdfSource(result), HasSubstr("/ModDate (D:20010203040506Z)"));
  // The package is written as 1.7 although the settings ask for 1.3.
  EXPECT_TRUE(Read(result).starts_with("%PDF-1.7"));

  // The first source now becomes the cover, so only the second is attached.
  host.settings.PackageCover = 1;
  EXPECT_EQ(host.Run({"a.pdf", "b.pdf"}), kStatusDone);
  EXPECT_EQ(PdfText(result), "first");
  EXPECT_THAT(Attachments(result), ElementsAre("b.pdf " + Read("b.pdf")));

  EXPECT_EQ(host.Run({"bad.pdf", "a.pdf"}), kStatusFailed);
  EXPECT_THAT(host.events(), Contains("Could not convert bad.pdf"));
  // PackageCover is still 1, but when the first source fails the next one is not made the cover in
  // its place: a.pdf stays an entry.
  EXPECT_THAT(Attachments(result), ElementsAre("a.pdf " + Read("a.pdf")));
}

TEST_F(CombinedJobs, ThreadsWithSourcesOfOneNameDoNotMixThemUp) {
  std::vector<std::jthread> threads;
  for (int i = 0; i < 4; ++i) {
    const std::string source = fmt::format("{}/same.pdf", i);
    Write(source, SamplePdf({fmt::format("job{}", i)}));
    // Source and i are copied because both go out of scope before the thread need have finished.
    threads.emplace_back([=] {
      RecordingHost own;
      own.settings.Mode = i % 2 ? kModeCombine : kModeLayers;
      // The argument must be the folder with its slash: 2/ gives 2/all.pdf, where the loop below
      // looks for it.
      own.destination = [&](const std::string& folder) { return folder + "all.pdf"; };
      EXPECT_EQ(own.Run(Strings(20, source)), kStatusDone);
    });
  }
  // Destroying a jthread joins it, so all four jobs have ended before their results are read.
  threads.clear();
  for (int i = 0; i < 4; ++i) {
    // Each also passes on an empty list, hence the check that some text was found at all.
    EXPECT_THAT(Matches(PdfText(fmt::format("{}/all.pdf", i)), "job(.)"),
                ::testing::AllOf(Not(IsEmpty()), ::testing::Each(std::to_string(i))));
  }
}

using CombiningCommands = CombinedJobs;

TEST_F(CombiningCommands, BadSourcesAreNamedWithTheirReasonsAndTheOthersAreJoined) {
  Write("broken.png", "not a picture");
  for (const std::string command : {"combine", "layer", "package"}) {
    const Outcome outcome =
        Ravelo({command, "a.pdf", "missing.pdf", "bad.pdf", "broken.png", "b.pdf", "-o", result});
    EXPECT_EQ(outcome.status, 1) << outcome;
    EXPECT_EQ(outcome.out, result + '\n');
    // The two groups of a match come back joined by a space, as in "missing.pdf such file". The
    // order of the messages is left open.
    EXPECT_THAT(Matches(outcome.err, "ravelo: (.*?): .*?(such file|not a PDF|image)"),
                ::testing::UnorderedElementsAre("missing.pdf such file", "bad.pdf not a PDF",
                                                "broken.png image"))
        << outcome;
    if (command == "package") {
      EXPECT_EQ(Attachments(result).size(), 2);
    } else {
      EXPECT_THAT(PdfText(result), ::testing::AllOf(HasSubstr("first"), HasSubstr("second")));
    }
  }
}

TEST_F(CombiningCommands, AnUnsupportedSourceIsNotReplacedByTheResult) {
  Write("notes.xyz", "the only copy");
  const Outcome outcome = Ravelo({"combine", "a.pdf", "b.pdf", "notes.xyz", "-o", "./notes.xyz"});
  EXPECT_EQ(outcome.status, 1) << outcome;
  EXPECT_EQ(Read("notes.xyz"), "the only copy");
}

TEST_F(CombiningCommands, DocumentsImagesAndPdfsMix) {
  Write("a.txt", "Some words");
  // With -singlefile the picture is called a.png, without a page number.
  ASSERT_EQ(RunProgram({"pdftoppm", "-r", "10", "-png", "-singlefile", "a.pdf", "a"}).status, 0);
  const Outcome outcome =
      Ravelo({"combine", "a.txt", "a.png", "a.pdf", "--bookmark-files", "-o", result});
  ASSERT_EQ(outcome.status, 0) << outcome;
  EXPECT_TRUE(IsSoundPdf(result));
  EXPECT_EQ(PageCount(result), 3);
  EXPECT_EQ(PdfText(result), "Some words first");
  // All three sources share the stem a, so each bookmark has the same title. The picture adds a
  // page but no text.
  EXPECT_EQ(Matches(PdfSource(result), R"(/Title \((a)\))").size(), 3);
}

TEST_F(CombiningCommands, ThereMayBeMoreSourcesThanDescriptors) {
  for (const char* command : {"combine", "layer", "package"}) {
    Strings arguments = {"prlimit", "--nofile=32", kRaveloCommand, command, "-o", result};
    // A hundred sources against a limit of 32 descriptors: the command fails if it keeps every
    // source open.
    arguments.insert(arguments.end(), 100, "a.pdf");
    const Outcome outcome = RunProgram(arguments);
    EXPECT_EQ(outcome.status, 0) << outcome;
  }
}

}  // namespace
}  // namespace ravelo::test
