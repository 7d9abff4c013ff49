#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "printing/local_copy.h"
#include "ravelo/errors.h"
#include "tests/printing/scripted.h"
#include "tests/support/judges.h"

namespace ravelo::test {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Converter = Scripted;

// The s suffix keeps the leading zero bytes, at which a plain C string would end. After the two
// zeros come width 8, height 2 and one byte for each row.
const std::string kTinyImage = "\0\0\x08\x02\xF0\x0F"s;  // A WBMP of 8 by 2 pixels.

IniFile Ini(const std::string& path) { return IniFile::Load(Wide(path)); }

TEST_F(Converter, TakesImagesAndWhatTheComponentOrTheShellPrints) {
  // This ties .rtf to a type with a print command, and .rtf is still refused below.
  SetRegistryValue(u"HKCR\\.rtf", u"@", u"txtfile");
  // The user's own choice for .own names an application, whose print command is registered in the
  // next statement.
  SetRegistryValue(u"HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.own",
                   u"Application", u"editor");
  SetRegistryValue(u"HKCR\\Applications\\editor\\shell\\print\\command", u"@", u"/editor");
  for (const char16_t* extension : {u".Doc", u".png", u".LOG", u".own"}) {
    EXPECT_TRUE(IsExtensionPrintable(*converter_, extension)) << WideToUtf8(extension);
  }
  // Near misses count as refusals: ".do" is only the start of a known extension, and "DOC" lacks
  // its dot.
  for (const char16_t* extension : {u".Msg", u".rtf", u".do", u".pdf", u"DOC", u".", u""}) {
    EXPECT_FALSE(IsExtensionPrintable(*converter_, extension)) << WideToUtf8(extension);
  }
}

TEST_F(Converter, WithoutTheDriverConvertsImagesOnly) {
  SetRegistryValue(u"HKLM\\SYSTEM\\Printers\\Tavrin PDF", u"Engine", u"/missing");
  // The fixture made its converter while the engine was still in place, so a new one has to be
  // created after the change.
  converter_.reset(CreateDriverConverter());
  EXPECT_EQ(Print("a.txt", "print a"), DRIVER_E_NOT_PRINTABLE);
  EXPECT_EQ(Print("a.wbmp", kTinyImage), 0);
  EXPECT_EQ(PageCount("out.pdf"), 1);
}

TEST_F(Converter, RefusesBadArgumentsWithoutTouchingAFile) {
  Write("a.doc", "print a");
  Write("empty.doc", "");
  Write("out.pdf", "earlier");
  Write("folder/file", "");
  // A second name for the same file: comparing paths would not reveal that the result would
  // overwrite its source.
  std::filesystem::create_hard_link("a.doc", "same.pdf");
  EXPECT_EQ(Convert(""), DRIVER_E_INVALID_ARG);
  EXPECT_EQ(Convert("missing.doc"), DRIVER_E_NOT_PRINTABLE);
  EXPECT_EQ(Convert("empty.doc"), DRIVER_E_EMPTY_SOURCE);
  EXPECT_EQ(Convert("a.doc", "same.pdf"), DRIVER_E_INVALID_ARG);
  EXPECT_EQ(Convert("a.doc", "folder"), DRIVER_E_INVALID_ARG);
  // The destination reaches the driver as the PDFName line of an INI file, where a line break
  // would begin another entry.
  EXPECT_EQ(Convert("a.doc", "line\nPDFName=break.pdf"), DRIVER_E_PRINT_FAILED);
  // This has to come after the other cases, because from here on even a good document is refused.
  UninitDriverConverter(*converter_);
  EXPECT_EQ(Convert("a.doc"), DRIVER_E_NOT_INITIALIZED);
  // The application records its calls in this file, so its absence shows that none of the cases
  // got that far.
  EXPECT_FALSE(Exists("a.doc.calls"));
  EXPECT_EQ(Read("a.doc") + Read("out.pdf"), "print aearlier");
  ExpectDriverAtRest();
}

TEST_F(Converter, PointsTheDriverAtItsOwnFilesUntilTheDocumentStarts) {
  Write("users.ini", "[General]\nnAddedPaper=2\nPaper1=Card\nPaper2=Poster\n");
  SetRegistryValue(kDriverKey, u"General", Wide("users.ini"));
  SetRegistryValue(kDriverKey, u"SecurityControls", Wide("users.ini"));
  // By the time the document starts, the registry must name the user's file again and both events
  // must be free to take, so the driver is borrowed only for the short time before.
  on_event_ = [](const std::string& event) {
    if (event != "start") return;
    EXPECT_EQ(Registry::Read().GetString(kDriverKey, u"General"), Wide("users.ini"));
    EXPECT_TRUE(EventHold().Take(NamedEvent::Open(u"Tavrin PDF Driver Write INI")));
    // The host hears of a Word document once other converters may have their turn at Word.
    EXPECT_TRUE(EventHold().Take(NamedEvent::Open(u"Merivox PDFCmd For WinWord")));
  };
  ASSERT_EQ(Print("a.doc", "keep-settings print a"), 0);

  // These are copies of what the application saw. Paper2 comes from the user's file, while the
  // margin and the output condition are not in it and were added for the run.
  const IniFile general = Ini("a.doc.General");
  EXPECT_EQ(general.GetString(u"General", u"margin"), u"0.250");
  EXPECT_EQ(general.GetString(u"General", u"Paper2"), u"Poster");
  EXPECT_EQ(general.GetString(u"ColorPolicy", u"OutputConditionId"), u"CGATS TR 001");
  EXPECT_EQ(Ini("a.doc.Destination").GetString(u"Destination", u"PDFName"), Wide("out.pdf"));
  // The user's security list was set above, yet the run does not pass it on.
  EXPECT_FALSE(Exists("a.doc.SecurityControls"));
  ExpectDriverAtRest();
}

TEST_F(Converter, GivesTheWordAddinItsOptionsForOneDocument) {
  const std::string addin = WideToUtf8(UserDataFolder() + kDriverIniFolder + kWordAddinFile);
  const std::string users = "[BOOKMARKS]\nNum=3\n";
  // As a killed run leaves them.
  Write(addin + ".bak", users);
  // The backup holds the user's three bookmarks and the live file the changed options, so the next
  // run has to restore the backup before it puts in its own.
  Write(addin, "[BOOKMARKS]\nNum=0\n");

  converter_->office_options = {.AutoBookmarks = true, .Comments = true};
  // While the host is asked for a password, the driver is the user's, and nobody waits for it.
  on_event_ = [&](const std::string& event) {
    if (event != "ask") return;
    EXPECT_EQ(Read(addin), users);
    EXPECT_TRUE(EventHold().Take(NamedEvent::Open(u"Tavrin PDF Driver Write INI")));
    EXPECT_TRUE(EventHold().Take(NamedEvent::Open(u"Merivox PDFCmd For WinWord")));
  };
  // The first request gets "wrong", which is refused; the second finds the list empty, and that
  // ends the job with a password error.
  passwords_ = {"wrong"};
  EXPECT_EQ(Print("a.doc", "keep-settings password secret"), DRIVER_E_PASSWORD);
  EXPECT_EQ(events_, "ask refused ask");
  EXPECT_EQ(Read("a.doc.calls"), "PrintFileEx 1\nPrintFileEx 1\n");
  // The user's Num of 3 came back from the backup and was kept, not the 0 of the killed run.
  EXPECT_EQ(Ini("a.doc.addin").GetInt(u"BOOKMARKS", u"Num"), 3);
  EXPECT_TRUE(Ini("a.doc.addin").GetBool(u"OTHERS", u"AutoComments"));
  EXPECT_EQ(Read(addin), users);
  EXPECT_FALSE(Exists(addin + ".bak"));
  ExpectDriverAtRest();

  // This option alone does not bring in the add-in: the recorded call has 0 where the one above
  // had 1.
  converter_->office_options = {.TagShape = true};
  EXPECT_EQ(Print("a.doc", "print a"), 0);
  EXPECT_EQ(Read("a.doc.calls"), "PrintFileEx 0\n");
}

TEST_F(Converter, WritesAnImageItselfWithTheDriversSettings) {
  Write("general.ini", "[General]\nCompatible=-1\n");
  // Convert below passes no destination, so the folder and the name come from this file: results,
  // plus the source's name with only its last extension replaced, a.b.wbmp becoming a.b.pdf.
  Write("destination.ini", "[Destination]\nNamingMode=3\nPDFName=results\n");
  ini_files_ = {Wide("general.ini"), Wide("destination.ini")};
  Write("a.b.wbmp", kTinyImage);
  ASSERT_EQ(Convert("a.b.wbmp", ""), 0);
  // An image reports no pages, unlike a document that goes through the application.
  EXPECT_EQ(events_, "start finish");
  EXPECT_THAT(Read("results/a.b.pdf"), StartsWith("%PDF-1.4"));
  EXPECT_THAT(PdfSource("results/a.b.pdf"), HasSubstr("/Creator (DarozIrUZI)"));

  EXPECT_EQ(Print("bad.png", "no picture"), DRIVER_E_PRINT_FAILED);
  EXPECT_THAT(LastError().detail, HasSubstr("image"));
  ExpectDriverAtRest();
}

TEST_F(Converter, KnowsWhichFilesAreUnsafeOnANetwork) {
  SetRegistryValue(u"HKCR\\txtfile", u"EditFlags", u"131072");
  EXPECT_TRUE(IsUnsafeFileType(u"/share/plan.VSD"));
  EXPECT_TRUE(IsUnsafeFileType(u"/share/notes.txt"));
  EXPECT_FALSE(IsUnsafeFileType(u"/share/letter.doc"));

  Write("plan.vsd", "drawing");
  const ScopedPath first = MakeLocalCopy(Wide("plan.vsd"));
  // Copying the same file twice must give two paths, or one job could disturb the copy of another.
  // The extension is kept because the type of a file is told by it.
  const ScopedPath second = MakeLocalCopy(Wide("plan.vsd"));
  EXPECT_NE(first.path(), second.path());
  EXPECT_TRUE(second.path().ends_with(u".vsd"));
  EXPECT_EQ(Read(WideToUtf8(second.path())), "drawing");
}

}  // namespace
}  // namespace ravelo::test
