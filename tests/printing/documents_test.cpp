// Whole jobs on the road through the driver, with the real office helper unless said otherwise.
#include <filesystem>

#include "platform/text.h"
#include "tests/printing/scripted.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/recording_host.h"
#include "tests/support/settings.h"
#include "tests/support/zip.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One line, saved by LibreOffice as a Word 97 file with the password "sésame".
constexpr char kLockedDocument[] = RAVELO_SOURCE_FOLDER "/tests/printing/locked.doc";

// A heading of outline level 0, from which a bookmark can be made, and after a page break a second
// page.
constexpr char kTwoPages[] =
    R"({\rtf1{\stylesheet{\s1\outlinelevel0 heading 1;}}\s1\outlinelevel0 First\par\pard\page Second})";

// Gives each test a sandbox, a host that records what it is told, and direct access to the set
// that the host's jobs use. Tests either run the command in a process of its own with Ravelo, or
// run a job in this process with host.Run after changing the set.
class Documents : public Sandbox {
 protected:
  // This body runs after the test but before the host and the sandbox are destroyed, so leftovers
  // are looked for while the folder still exists.
  ~Documents() override { EXPECT_THAT(TemporaryFiles(), IsEmpty()); }

  // Searches the source text of the PDF, for marks such as labels and outlines that the text of
  // its pages does not show.
  static bool Holds(const std::string& pdf, std::string_view text) {
    return PdfSource(pdf).find(text) != std::string::npos;
  }

  RecordingHost host;
  // Refers into the host, so it has to be declared after it: members are initialised in order of
  // declaration.
  BatchSetData& set = host.settings.SetData;
};

TEST_F(Documents, WithAwkwardNamesArePrintedPageByPageAndBadOnesRefused) {
  const std::string title = "-a b 'c' \"d\" $(e) %41 #f?";
  // The source lies in a folder of its own, so the check of "in" below shows that nothing was
  // written next to it.
  Write("in/" + title + ".rtf", kTwoPages);
  Write(title + " 2.txt", "Plain");
  Write("bad.docx", "No document");
  const Outcome outcome = Ravelo({"convert", "--verbose", "-o", "out", "--", "in/" + title + ".rtf",
                                  "bad.docx", title + " 2.txt"});
  // The damaged document alone makes the status 1; the two good ones still reach the folder.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, AllOf(HasSubstr(".rtf, page 1"), HasSubstr(".rtf, page 2"),
                                 HasSubstr("bad.docx: the document is damaged")));
  ASSERT_THAT(List("out"), ElementsAre(title + " 2.pdf", title + ".pdf"));
  EXPECT_THAT(List("in"), ElementsAre(title + ".rtf"));

  const std::string result = "out/" + title + ".pdf";
  EXPECT_TRUE(IsSoundPdf(result));
  EXPECT_EQ(PdfText(result, 2), "Second");
  EXPECT_TRUE(Holds(result, "/Producer (Tavrin Welkin)"));
  EXPECT_FALSE(Holds(result, "/Outlines"));
}

TEST_F(Documents, WithNamesThatAreNotAsciiArePrintedInAnyLocale) {
  // A lone \xE9 is not valid UTF-8, so such a name survives only if its bytes are carried through
  // unchanged, in the folder part as well as in the file name.
  const std::vector<std::string> sources = {"größe 😀.rtf", "größe 😀.txt", "latin\xE9/\xE9.rtf",
                                            "latin\xE9/\xE9.txt"};
  for (const std::string& source : sources) Write(source, kTwoPages);
  // The C locale, a UTF-8 locale with a made-up name, and C.UTF-8. Setting it through env changes
  // it for the command alone and not for the test.
  for (const char* locale : {"LC_ALL=C", "LC_ALL=xx_XX.UTF-8", "LC_ALL=C.UTF-8"}) {
    std::vector<std::string> command = {"env", locale, kRaveloCommand, "convert", "-o", "out"};
    command.insert(command.end(), sources.begin(), sources.end());
    const Outcome outcome = RunProgram(command);
    EXPECT_EQ(outcome.status, 0) << locale << ": " << outcome;
  }
}

TEST_F(Documents, AreAskedAboutAndReportedByTheirName) {
  Write("a.doc", Read(kLockedDocument));
  // The first request is answered wrongly and the second rightly, so the events hold two requests
  // with one refusal between them. Progress starts only once a password has fitted.
  host.passwords = {"wrong", "sésame"};
  EXPECT_EQ(host.Run({"a.doc"}), kStatusDone);
  // The order is part of the check: the page is announced before its progress, the result is
  // finished before it is reported as done, and the end of the job comes last.
  EXPECT_THAT(
      host.events(),
      ElementsAre("Converting a.doc", "password a.doc", "The password for a.doc was refused",
                  "password a.doc", "progress 0 0", "Printing a.doc, page 1", "progress 1 1",
                  "progress 2 0", "Converted a.doc", "Finishing out/a.pdf", "Finished out/a.pdf",
                  "done out/a.pdf", "report a.doc 0", "The job is done", "end 0"));
  EXPECT_EQ(PdfText("out/a.pdf"), "Behind a password");
}

TEST_F(Documents, InAStorageNeedTheirMainStreamAndPresentationsTheirSummary) {
  // Damages one stream name and leaves everything else whole. Names in the storage are UTF-16, so
  // the search compares two bytes per character, and offset 2 is the low byte of the second one:
  // WordDocument becomes WXrdDocument and can no longer be found.
  const auto without_stream = [](std::u16string_view name) {
    std::string storage = Read(kLockedDocument);
    const std::string_view entry(reinterpret_cast<const char*>(name.data()), 2 * name.size());
    storage.at(storage.find(entry) + 2) = 'X';
    return storage;
  };
  // The contents decide here, not the extension: the file is called .xls, but what it lacks is the
  // main stream of a Word document.
  Write("lost.xls", without_stream(u"WordDocument"));
  Write("bare.ppt", without_stream(u"\5SummaryInformation"));
  // An undamaged copy under a presentation's name has its summary, so it gets past that check and
  // fails only for want of a password. Its path also goes through ".." and a folder with a space
  // and a #.
  Write("é #/described.ppt", Read(kLockedDocument));
  EXPECT_THAT(
      Ravelo({"convert", "lost.xls", "bare.ppt", "./é #/../é #/described.ppt", "-o", "out"}).err,
      AllOf(HasSubstr("lost.xls: the document is damaged"),
            HasSubstr("bare.ppt: the presentation has no summary"),
            HasSubstr("described.ppt: the password is missing")));
}

TEST_F(Documents, ThatUnpackToFarMoreThanADocumentAreRefusedSoon) {
  // Entries of zeros: alone, far more than their small container, and together, more than any
  // document, in a container large enough for each. The padding is never read.
  const auto bomb = [](size_t megabytes, int count, size_t padding) {
    // Every entry is the same run of zeros, which deflates to about a thousandth of its size, so
    // the containers stay small enough to build quickly.
    std::vector<DeflatedEntry> entries(count, ZerosEntry("xl/sheet.xml", megabytes << 20));
    entries.push_back({"padding", std::string(padding, 'x'), padding});
    return ZipOf(entries);
  };
  Write("small.xlsx", bomb(300, 1, 0));
  // Three times 900 MiB makes 2700 MiB in all, while the 12 MiB of padding keeps each single entry
  // at no more than about 75 times the size of the container.
  Write("large.docx", bomb(900, 3, size_t{12} << 20));
  const Outcome outcome = Ravelo({"convert", "small.xlsx", "large.docx", "-o", "out"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, AllOf(HasSubstr("small.xlsx: the document is too large when unpacked"),
                                 HasSubstr("large.docx: the document is too large when unpacked")));
  EXPECT_THAT(List("out"), IsEmpty());
}

TEST_F(Documents, FollowTheSetsVersionAndWordOptions) {
  Write("a.rtf", kTwoPages);
  Write("word.ini", "[Setting]\nBookmark=1\n");
  // The set has fields of fixed size, hence the copy. The path is filled in together with the
  // switch below it that turns the Word options on.
  CopyToField(set.WordSettingIni, Wide("word.ini"));
  set.UseWordSetting = true;
  set.PdfVersion = kPdfA2b;
  ASSERT_EQ(host.Run({"a.rtf"}), kStatusDone);
  EXPECT_TRUE(Holds("out/a.pdf", "<pdfaid:part>2"));
  EXPECT_TRUE(Holds("out/a.pdf", "/Outlines"));
}

// PDF/A-1a is no choice of the dialog, so a set with it protects its results like any other.
TEST_F(Documents, ThatAreProtectedCarryNoPdfALabel) {
  Write("a.rtf", kTwoPages);
  WriteList("security.ini", "EncryptionLevel=1280\nOpenPassword=secret");
  CopyToField(set.SecurityIni, Wide("security.ini"));
  // Selects the first section of the list just written, the one with the password.
  set.SecuritySection = 1;
  set.PdfVersion = kPdfA1a;
  ASSERT_EQ(host.Run({"a.rtf"}), kStatusDone);
  // qpdf exits with 0 here if the file cannot be opened without a password, so this proves that
  // the protection was applied.
  EXPECT_EQ(RunProgram({"qpdf", "--requires-password", "out/a.pdf"}).status, 0);
  // The label is looked for in a decrypted copy, because in the protected file it could be there
  // and yet be unreadable.
  ASSERT_EQ(RunProgram({"qpdf", "--password=secret", "--decrypt", "out/a.pdf", "open.pdf"}).status,
            0);
  EXPECT_FALSE(Holds("open.pdf", "pdfaid"));
}

// The ids of this process's children, from every thread.
std::string Children() {
  std::string children;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    children += Read(task.path() / "children");
  }
  return children;
}

TEST_F(Documents, LeaveNoHelperBehindOnceTheModuleIsReleased) {
  UseScriptedApplication();
  Write("a.doc", "print a");
  ASSERT_EQ(host.Run({"a.doc"}), kStatusDone);
  EXPECT_NE(Children(), "");  // Kept warm for the next document.
  // The warm helper belongs to the module and not to the job, so only this call ends it; the check
  // before it makes sure that there was something to end.
  BatchRelease();
  EXPECT_EQ(Children(), "");
}

TEST_F(Documents, HandTheScriptedDriverTheSetsChoices) {
  UseScriptedApplication();
  Write("a.doc", "keep-settings print a");
  // Only section 2 has contents, so the rate of 30 can be found only if the choice of section
  // reached the driver.
  Write("list.ini", "[General]\nCount=2\n[Control 2]\nTitle=Small\nAutoCompressionRate=30\n");
  CopyToField(set.CompressionIni, Wide("list.ini"));
  set.CompressionSection = 2;
  set.PdfVersion = kPdf20;
  ASSERT_EQ(host.Run({"a.doc"}), kStatusDone);
  const IniFile compression = IniFile::Load(Wide("a.doc.Compression"));
  EXPECT_EQ(compression.GetInt(u"General", u"CurrentSelection"), 2);
  EXPECT_EQ(compression.GetInt(u"Control 2", u"AutoCompressionRate"), 30);
  // The set asks for PDF 2.0, but the driver itself is told to write 1.4.
  EXPECT_EQ(IniFile::Load(Wide("a.doc.General")).GetInt(u"General", u"Compatible"), kPdf14);
}

}  // namespace
}  // namespace ravelo::test
