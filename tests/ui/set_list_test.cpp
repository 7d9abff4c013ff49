/*
 * Tests how the list of batch sets is read from its ini file, changed, saved, restored to the
 * shipped defaults and put back from a backup. A test writes user/Sets.ini, loads it into a
 * SetList or opens it through the exported calls, and compares both the sets in memory and the
 * bytes on disk. Three rules recur: an unchanged list leaves its file alone, a set that may have
 * lost its security choice is marked instead of used, and files that another set or the defaults
 * still need are not deleted.
 */
#include "ui/set_list.h"

#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/folders.h"
#include "platform/last_error.h"
#include "ravelo/dialogs.h"
#include "tests/ui/settings_files.h"

namespace ravelo::test {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::IsSupersetOf;
using ::testing::Not;

class SetListTest : public Sandbox {
 protected:
  // A failed ASSERT in here ends this helper only, not the test that called it.
  void Load(const std::string& ini) {
    WriteSettings(ini);
    ASSERT_TRUE(sets_.LoadSets());
  }

  // Backups lie in a folder below the temporary one, apart from the settings they copy.
  static std::string Backup(const std::string& name) {
    return WideToUtf8(TempFolder()) + "Vorn/" + name;
  }

  // Built before a test has written any settings, so the file is read by LoadSets and not on
  // construction.
  SetList sets_{u"user/Sets.ini", u"shipped/Sets.ini"};
};

TEST_F(SetListTest, LoadsAndSavesEveryKey) {
  // Count is 2, so the third section lies beyond the list: it must not be loaded, yet it has to
  // survive saving.
  Load("; mine\n[General]\nCount=2\n" +
       SetSection(1,
                  "Title=All\nPDF VERSION=-3\nWMSECTION=2\nWMBKGROUND=7\nWMONFIRSTPG=1\n"
                  "WMOPACITY=35\nSECURITYSECTION=3\nFONTSECTION=-1\nCOMPRESSIONSECTION=1\n"
                  "MORROWPDF=1\nTELVORIAMRC=1\nTELVORIASEARCHABLE=1\nTELVORIAGRAYSCALE=1\n"
                  "NotOptimizeForWebViewing=1\nUseDocumentInfo=1\nWordSettingIni=/not/read") +
       SetSection(2, "Title=" + std::string(300, 'x')) + SetSection(3, "Title=Beyond"));
  // The first round reads the text written by hand, the second what SaveSets made of it, so a key
  // lost or altered in writing fails here.
  for (int round = 0; round < 2; ++round) {
    const std::string loaded = Read("user/Sets.ini");
    ASSERT_EQ(sets_.count(), 2);
    const BatchSetData& all = *sets_.GetSet(0);
    EXPECT_THAT((std::vector{all.PdfVersion, all.WatermarkSection, all.WatermarkOpacity,
                             all.SecuritySection, all.FontSection, all.CompressionSection}),
                ElementsAre(kPdfA2b, 2, 35, 3, -1, 1));
    EXPECT_THAT((std::vector{all.WatermarkBehind, all.WatermarkFirstPageOnly, all.Tagging, all.Mrc,
                             all.Searchable, all.Grayscale, all.UseDocumentInfo}),
                ::testing::Each(1));
    // The file's key is the negative one: NotOptimizeForWebViewing=1 gives OptimizeForWeb 0. The
    // path in WordSettingIni is ignored when read, and emptied when the set is saved.
    EXPECT_FALSE(all.OptimizeForWeb || all.WordSettingIni[0]);
    // No key names this file; the loader gives a set without one a numbered file of its own.
    EXPECT_EQ(all.DocumentInfoIni, Wide("user/Document1.ini"));
    // Without the key the option is on. The second round sees the 0 that was saved at the end of
    // the first.
    EXPECT_EQ(sets_.GetSet(1)->OptimizeForWeb, round == 0);
    // Of the 300 characters 259 are shown, but the file keeps all of them, as the end of this test
    // checks.
    EXPECT_EQ(sets_.GetSetTitle(1), std::u16string(259, u'x'));
    EXPECT_THAT(WideToUtf8(sets_.problems().at(0)),
                HasSubstr("the title is longer than 259 characters, so the set shows only"));
    // Without a change the file stays as it is; with one, every set is written whole.
    ASSERT_TRUE(sets_.SaveSets());
    EXPECT_EQ(Read("user/Sets.ini"), loaded);
    sets_.GetSet(1)->OptimizeForWeb = 0;
    ASSERT_TRUE(sets_.SaveSets() && sets_.LoadSets());
  }
  // A newly made document-information file holds nothing but the UTF-16 byte order mark.
  EXPECT_EQ(Read("user/Document2.ini"), "\xFF\xFE");
  EXPECT_THAT(Read("user/Sets.ini"),
              ::testing::AllOf(HasSubstr("; mine\n"), HasSubstr("Beyond"),
                               HasSubstr("\nTitle=" + std::string(300, 'x') + '\n'),
                               HasSubstr("WordSettingIni=\n"), Not(HasSubstr("/not/read"))));
}

TEST_F(SetListTest, ExportsClampTheIndexAndTellTheSizeOfATitle) {
  WriteSettings("[General]\nCount=2\n" + SetSection(1, "Title=First") + SetSection(2, "Title=End"));
  SetDlg* dialog = InitSetDlg(u"user/Sets.ini", u"shipped/Sets.ini");
  // An index below the range is taken as the first set, one above it as the last: -3 gives "First"
  // and 9 gives "End".
  EXPECT_EQ(FieldText(GetSetData(dialog, -3)->Title), u"First");
  char16_t title[4];
  int size = 3;
  // "End" needs 3 characters and a terminator. A size of 3 is refused and replaced by 4, so the
  // caller can repeat the call with the same variable.
  EXPECT_EQ(GetSetName(dialog, 9, title, &size), nullptr);
  EXPECT_EQ(size, 4);
  EXPECT_EQ(TextOrEmpty(GetSetName(dialog, 9, title, &size)), u"End");
  EXPECT_EQ(GetSelect(dialog), -1);
  UnInitSetDlg(dialog);

  // Text that is no ini file still gives a handle, but one without sets, so even a clamped index
  // finds nothing.
  Write("user/Sets.ini", "\x01garbled[\n=");
  dialog = InitSetDlg(u"user/Sets.ini", u"shipped/Sets.ini");
  EXPECT_EQ(GetSetData(dialog, 0), nullptr);
  EXPECT_EQ(GetSetName(dialog, 0, title, &size), nullptr);
  UnInitSetDlg(dialog);

  // A folder in place of the settings file, or no path to the defaults, gives no handle at all.
  EXPECT_EQ(InitSetDlg(u"user", u"shipped/Sets.ini"), nullptr);
  EXPECT_EQ(InitSetDlg(u"user/Sets.ini", nullptr), nullptr);
}

TEST_F(SetListTest, RefusesAnOverlongPathAloneAndSurvivesAWildCount) {
  // The slash and 259 letters make 260 characters, one more than a path may have.
  WriteSettings("[General]\nCount=2\n" +
                SetSection(1, "Title=Long\nWMSECTION=1\nWMINI=/" + std::string(259, 's')) +
                SetSection(2, "Title=Other\nWMINI=/short.ini"));
  SetDlg* dialog = InitSetDlg(u"user/Sets.ini", u"shipped/Sets.ini");
  ASSERT_NE(dialog, nullptr);
  // Loading succeeds and yet leaves an error: the handle is usable, and the caller can still learn
  // which path was dropped.
  EXPECT_EQ(GetLastError(), kBufferOverflow);
  EXPECT_THAT(LastError().detail,
              HasSubstr("Sets.ini, set \"Long\": the path WMINI is longer than 259 characters"));
  ASSERT_EQ(GetSetCount(dialog), 2);
  EXPECT_EQ(GetSetData(dialog, 0)->WatermarkIni[0], u'\0');
  EXPECT_EQ(GetSetData(dialog, 0)->WatermarkSection, 1) << "a job must say what it lacks";
  EXPECT_EQ(FieldText(GetSetData(dialog, 1)->WatermarkIni), u"/short.ini");
  UnInitSetDlg(dialog);

  // Saved with another change, the set keeps the path that it could not show.
  ASSERT_TRUE(sets_.LoadSets());
  // Any change will do; without one SaveSets would not write the file and the check would prove
  // nothing.
  sets_.GetSet(0)->Tagging = 1;
  ASSERT_TRUE(sets_.SaveSets());
  EXPECT_THAT(Read("user/Sets.ini"), HasSubstr("\nWMINI=/" + std::string(259, 's') + '\n'));

  // The count promises over two thousand million sets while no section exists, so it must not be
  // trusted as a size.
  Load("[General]\nCount=2147483647\n");
  EXPECT_LT(sets_.count(), 100);
}

TEST_F(SetListTest, ASetThatWasCutOffOrDamagedIsMarkedAndTheFileLeftAlone) {
  // Holds the keys in the order in which a complete set is written, so that cutting it at a key
  // leaves the start of a written set.
  const std::string whole =
      "[General]\nCount=1\n[Control 1]\nTitle=Cut\nPDF VERSION=4\nWMINI=\n"
      "WMSECTION=0\nWMBKGROUND=0\nWMONFIRSTPG=0\nWMOPACITY=100\n"
      "SECURITYINI=/s.ini\nSECURITYSECTION=1\n";
  const std::string plain = SetSection(1, "Title=Plain");
  // The first row drops "=1" and the line break, so the file stops inside a line. The next ones
  // stop at the end of a line, where only the missing keys can give the cut away. In the fifth,
  // later keys follow, but SECURITYSECTION is still absent. The last three have a value that is no
  // number, or an item without its list.
  const std::pair<std::string, const char*> cases[] = {
      {whole.substr(0, whole.size() - 3), "ends in the middle of a line"},
      {whole.substr(0, whole.find("WMONFIRSTPG")), "only the first of the keys"},
      {whole.substr(0, whole.find("SECURITYSECTION")), "only the first of the keys"},
      {whole.substr(0, whole.find("SECURITYINI")), "only the first of the keys"},
      {whole.substr(0, whole.find("SECURITYSECTION")) +
           "DocumentInfoIni=/d.ini\nUseDocumentInfo=0\n",
       "only the first of the keys"},
      {"[General]\nCount=1\n[Control 1]\n", "only the first of the keys"},
      {"[General]\nCount=2\n" + plain + "[Control 2]\nTitle=Cut\nSECURITYSECTION=x\n",
       "SECURITYSECTION is no number"},
      {"[General]\nCount=2\n" + plain +
           "[Control 2]\nTitle=Cut\nPDF VERSION=-1x\nSECURITYINI=/s.ini\nSECURITYSECTION=1\n",
       "PDF VERSION is no number"},
      {"[General]\nCount=2\n[Control 2]\nTitle=Cut\nSECURITYSECTION=1\n" + plain,
       "SECURITYSECTION names an item, but SECURITYINI no list"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    Load(file);
    ASSERT_EQ(sets_.problems().size(), 1);
    EXPECT_THAT(WideToUtf8(sets_.problems()[0]),
                ::testing::AllOf(HasSubstr("Sets.ini, set \""), HasSubstr(reason),
                                 HasSubstr("so the set is not used")));
    for (int index = 0; index < sets_.count(); ++index) {
      const BatchSetData& set = *sets_.GetSet(index);
      // Damage must stay with its own set: "Plain" remains usable whether it stands before or
      // after the damaged one.
      EXPECT_EQ(set.Damaged, FieldText(set.Title) != u"Plain");
    }
    EXPECT_EQ(Read("user/Sets.ini"), file) << "no line break mends the cut";
  }
}

// A save that changes other sets, renumbers the damaged one or adds sets after it keeps it as it
// was read, at the end of the file, so that it is still refused.
TEST_F(SetListTest, ADamagedSetStaysAsItWasReadUntilItIsTakenOver) {
  const std::string first = "[General]\nCount=3\n" + SetSection(1, "Title=Gone") +
                            SetSection(2, "Title=Kept") + "[Control 3]\n";
  // Three kinds of damage: a cut inside a line, a cut at the end of a line, and a security item
  // without a list.
  const std::string cases[] = {first + "Title=Cut\nPDF VERSION=4\nWMINI=/w.in",
                               first + "Title=Cut\nPDF VERSION=4\nWMINI=/w.ini\n",
                               first + "Title=Cut\nSECURITYSECTION=1\n"};
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    Load(file);
    const std::string loaded = Read("user/Sets.ini");
    ASSERT_EQ(sets_.count(), 3);
    ASSERT_TRUE(sets_.GetSet(2)->Damaged);
    ASSERT_TRUE(sets_.SaveSets());
    EXPECT_EQ(Read("user/Sets.ini"), loaded);

    // The set "Gone" leaves, so "Kept" moves to index 0 and the damaged "Cut" to index 1; "Added"
    // then follows at index 2. The damaged set thus gets a new number and a neighbour after it.
    sets_.DeleteSet(0);
    sets_.AddSet(u"Added");
    sets_.GetSet(0)->Tagging = 1;
    ASSERT_TRUE(sets_.SaveSets() && sets_.LoadSets());
    ASSERT_EQ(sets_.count(), 3);
    EXPECT_EQ(sets_.GetSetTitle(1), u"Cut");
    EXPECT_TRUE(sets_.GetSet(1)->Damaged);
    EXPECT_FALSE(sets_.GetSet(0)->Damaged || sets_.GetSet(2)->Damaged);
    const std::string saved = Read("user/Sets.ini");
    // The heading "[Control 3]" has 11 characters and is skipped, since its number changes. What
    // follows it must end the file byte for byte: with another section behind it, a cut line would
    // no longer look cut.
    EXPECT_TRUE(saved.ends_with(file.substr(file.find("[Control 3]") + 11))) << saved;

    // Taken over and given a choice of security, it is written whole and used.
    sets_.GetSet(1)->Damaged = 0;
    // In the third file the set was marked for naming item 1 without a list. A choice of 0 removes
    // that contradiction.
    sets_.GetSet(1)->SecuritySection = 0;
    ASSERT_TRUE(sets_.SaveSets() && sets_.LoadSets());
    EXPECT_THAT(sets_.problems(), IsEmpty());
  }
}

TEST_F(SetListTest, ACountAboveTheSectionsMakesUpNoSet) {
  // Sections 2 and 4 are missing although the count is 4.
  const std::string file = "[General]\nCount=4\n" +
                           SetSection(1, "Title=One\nDocumentInfoIni=/d1") +
                           SetSection(3, "Title=Three\nDocumentInfoIni=/d3");
  Load(file);
  ASSERT_EQ(sets_.count(), 2);
  // The sets found move together, so section 3 is at index 1. Reading alone does not renumber the
  // file, as the next check shows.
  EXPECT_EQ(sets_.GetSetTitle(1), u"Three");
  ASSERT_TRUE(sets_.SaveSets());
  EXPECT_EQ(Read("user/Sets.ini"), file);
  // Both sets name their document information, so no numbered file may appear, not even for the
  // missing sections.
  EXPECT_THAT(List("user"), Not(::testing::Contains(HasSubstr("Document"))));

  sets_.GetSet(1)->Grayscale = 1;
  ASSERT_TRUE(sets_.SaveSets() && sets_.LoadSets());
  EXPECT_EQ(sets_.count(), 2);
  // Once a change forces a save, the count is brought down to the two sets that exist.
  EXPECT_THAT(Read("user/Sets.ini"),
              ::testing::AllOf(HasSubstr("Count=2\n"), Not(HasSubstr("[Control 4]"))));
}

// As they stand in the shipped file, after Restore defaults and in the tests.
TEST_F(SetListTest, HandWrittenSetsThatLeaveKeysOutAreSound) {
  // These leave out keys just as a cut file does, but must not be refused. The third names a
  // SECURITYINI without a SECURITYSECTION, after keys in another order than in a written set; the
  // fourth has its title last.
  const std::string cases[] = {
      "[General]\nCount=1\n[Control 1]\nTitle=Small\n",
      "[General]\nCount=1\n[Control 1]\nTitle=Small\nPDF VERSION=2\n",
      "[General]\nCount=1\n[Control 1]\nTitle=Shipped\nPDF VERSION=4\nWMOPACITY=100\n"
      "FONTSECTION=1\nCOMPRESSIONSECTION=1\nWMINI=/w.ini\nSECURITYINI=/s.ini\n",
      "[General]\nCount=1\n[Control 1]\nSECURITYINI=/s.ini\nSECURITYSECTION=1\nTitle=Mine\n",
      "[General]\nCount=2\n" + SetSection(1, "Title=One") + SetSection(2, "Title=Two"),
  };
  for (const std::string& file : cases) {
    SCOPED_TRACE(file);
    Load(file);
    EXPECT_THAT(sets_.problems(), IsEmpty());
    for (int index = 0; index < sets_.count(); ++index) EXPECT_EQ(sets_.GetSet(index)->Damaged, 0);
  }
}

// ASCII text as UTF-16LE, or as it is.
std::string Encoded(bool utf16, const std::string& text) {
  if (!utf16) return text;
  std::string bytes;
  // The braces append two characters, so the zero byte is kept: "A" becomes the bytes 41 00. That
  // is right for ASCII only.
  for (const char each : text) bytes += {each, '\0'};
  return bytes;
}

// Every byte offset of a file that the dialog wrote, in either encoding: the set that names a
// password is gone, damaged, or keeps its password.
TEST_F(SetListTest, NoCutOfAWrittenFileLosesTheSecurityOfItsLastSet) {
  const std::string kUtf16Mark = "\xFF\xFE";
  for (const bool two_sets : {true, false}) {
    for (const bool utf16 : {true, false}) {
      SCOPED_TRACE(testing::Message() << "two sets " << two_sets << ", UTF-16 " << utf16);
      // The encoding of this first file decides the one that SaveSets uses later, which is
      // confirmed below by the mark at the start.
      Load((utf16 ? kUtf16Mark : "") +
           Encoded(utf16, "[General]\r\nCount=1\r\n" + SetSection(1, "Title=Plain")));
      sets_.AddSet(u"Secret");
      BatchSetData& secret = *sets_.GetSet(1);
      secret.SecuritySection = 1;
      secret.PdfVersion = kPdf17;
      // Moves the set "Secret" to index 0. It comes after the fields are filled in, and the
      // reference is not used again.
      if (!two_sets) sets_.DeleteSet(0);
      ASSERT_TRUE(sets_.SaveSets());
      const std::string file = Read("user/Sets.ini");
      ASSERT_EQ(file.starts_with(kUtf16Mark), utf16);

      std::vector<size_t> open_cuts;
      // Runs from the empty file to the whole one, both included.
      for (size_t size = 0; size <= file.size(); ++size) {
        Write("user/Sets.ini", file.substr(0, size));
        ASSERT_TRUE(sets_.LoadSets());
        // Those that the loader gave the sets of shorter cuts.
        for (int number = 3; fs::remove("user/Document" + std::to_string(number) + ".ini");) {
          // Removing returns false for a file that does not exist, so the loop ends at the first
          // free number.
          ++number;
        }
        for (int index = 0; index < sets_.count(); ++index) {
          const BatchSetData& set = *sets_.GetSet(index);
          // Two of the three good outcomes: a set that is gone under this title or marked as
          // damaged cannot be used without its password.
          if (FieldText(set.Title) != u"Secret" || set.Damaged) continue;
          // What remains would be used as it stands, so it must still name item 1 and the list
          // that holds it. Otherwise the size of the cut is recorded.
          if (set.SecuritySection != 1 ||
              FieldText(set.SecurityIni) != Wide("user/SecurityControls.ini")) {
            open_cuts.push_back(size);
          }
        }
      }
      // A cut that leaves a title, or a title and a version, reads like the smallest sets written
      // by hand, unless another set shows that the dialog wrote the file.
      const auto after = [&](const std::string& line) {
        // Searches for the bytes as encoded, so the offset is right in both encodings, including
        // the mark at the start.
        const std::string bytes = Encoded(utf16, line);
        return file.find(bytes) + bytes.size();
      };
      if (two_sets) {
        EXPECT_THAT(open_cuts, IsEmpty());
      } else {
        // These two sizes are the known exceptions: directly behind the line of the title, and
        // directly behind that of the version.
        EXPECT_THAT(open_cuts, ElementsAre(after("Title=Secret\r\n"), after("PDF VERSION=4\r\n")));
      }
    }
  }
}

// A look-up of each section among all, or a search of each new document-information name from 1,
// makes ten times the sets take a hundred times as long.
TEST_F(SetListTest, LoadingTakesTimeInProportionToTheSets) {
  const auto seconds_to_load = [](int count) {
    const std::string folder = "sets" + std::to_string(count);
    std::string file = "[General]\nCount=" + std::to_string(count) + '\n';
    for (int number = 1; number <= count; ++number) {
      file += "[Control " + std::to_string(number) + "]\nTitle=Set " + std::to_string(number) +
              "\nPDF VERSION=1\n";
    }
    // A folder for each count keeps the numbered files of the two runs apart.
    Write(folder + "/Sets.ini", file);
    SetList sets(Wide(folder + "/Sets.ini"), u"shipped/Sets.ini");
    std::vector<double> seconds;
    for (int round = 0; round < 2; ++round) {  // The first gives each set its file.
      const auto start = std::chrono::steady_clock::now();
      EXPECT_TRUE(sets.LoadSets());
      seconds.push_back(
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    EXPECT_EQ(sets.count(), count);
    return seconds;
  };
  // Provides the shipped files to which both lists refer.
  WriteSettings("");
  const std::vector<double> few = seconds_to_load(1000), many = seconds_to_load(10000);
  for (const size_t round : {0, 1}) {
    // Ten times the sets should take about 10 times as long, and 100 times if the work grows with
    // the square; 30 lies between. The added second absorbs chance delays in short runs: 0.02 s
    // for the small file allows 1.6 s for the large one.
    EXPECT_LT(many[round], 30 * few[round] + 1)
        << "round " << round << ": " << few[round] << " s for 1,000 sets";
  }
}

TEST_F(SetListTest, ThreadsThatLoadOneNewFileAgree) {
  WriteSettings("[General]\nCount=2\n" + SetSection(1, "Title=A") + SetSection(2, "Title=B"));
  std::vector<std::jthread> loaders;
  for (int each = 0; each < 8; ++each) {
    // Each thread has a list of its own, so the file system is all they share. Whoever comes first
    // creates the numbered files, and the others must take over the same names.
    loaders.emplace_back([] {
      SetList sets(u"user/Sets.ini", u"shipped/Sets.ini");
      ASSERT_TRUE(sets.LoadSets());
      EXPECT_EQ(sets.GetSet(1)->DocumentInfoIni, Wide("user/Document2.ini"));
    });
  }
  // Destroying the threads joins them; a check made earlier could miss a file still to be created.
  loaders.clear();
  EXPECT_FALSE(Exists("user/Document3.ini"));
}

TEST_F(SetListTest, LeavesAReadOnlyFileAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "nothing is read-only for root";
  WriteSettings("[General]\nCount=1\n" + SetSection(1, "Title=A"));
  fs::permissions("user/Sets.ini", fs::perms::owner_read);
  // Taken before loading, so it also shows that a load which cannot record a new
  // document-information name leaves no such file behind.
  const auto before = Snapshot("user");
  EXPECT_TRUE(sets_.LoadSets());
  EXPECT_FALSE(sets_.SaveSets());
  EXPECT_FALSE(sets_.RestoreDefaults());
  EXPECT_EQ(Snapshot("user"), before);
}

TEST_F(SetListTest, DeletingASetSparesAFileThatAnotherNames) {
  Write("user/shared.ini", "shared");
  Load("[General]\nCount=3\n" + SetSection(1, "DocumentInfoIni=user/shared.ini") +
       SetSection(2, "DocumentInfoIni=./user/shared.ini") + SetSection(3, "Title=Own"));
  // The set "Own" names no file, gets Document1.ini from the loader and takes it along when it is
  // deleted.
  sets_.DeleteSet(2);
  // The remaining set still uses the shared file, under its other spelling.
  sets_.DeleteSet(0);
  EXPECT_FALSE(Exists("user/Document1.ini"));
  EXPECT_TRUE(Exists("user/shared.ini"));
}

TEST_F(SetListTest, RestoresTheDefaultsAndKeepsTheDestination) {
  Write("user/mine.ini", "mine");
  Load("[General]\nCount=1\nNamingMode=2\nSaveFolder=/out\nbDeleteSourceFiles=1\n" +
       SetSection(1, "DocumentInfoIni=user/mine.ini"));
  ASSERT_TRUE(sets_.RestoreDefaults() && sets_.LoadSets());

  EXPECT_EQ(sets_.GetSetTitle(0), u"Factory");
  EXPECT_EQ(sets_.GetSet(0)->FontIni, Wide("user/FontEmbed.ini"));
  EXPECT_EQ(Read("user/FontEmbed.ini"), Read("shipped/FontEmbed.ini"));
  // The sets that are replaced take their document-information files with them.
  EXPECT_FALSE(Exists("user/mine.ini"));
  // Mode and folder are carried over into the restored file, and the missing rule is written as 0.
  // The deletion of sources is not carried over, so it is off after a restore.
  EXPECT_THAT(Read("user/Sets.ini"), HasSubstr("NamingMode=2\nSaveFolder=/out\nFileExistRule=0\n"));
  EXPECT_THAT(Read("user/Sets.ini"), Not(HasSubstr("bDeleteSourceFiles")));
  // The restored security list may be read and written by its owner alone.
  EXPECT_EQ(fs::status("user/SecurityControls.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SetListTest, RestoringNeverHarmsTheDefaults) {
  WriteSettings("");
  Write("shipped/info.ini", "info");
  // The defaults themselves name a file in their folder. Loaded as user settings, they make it
  // look like a file that belongs to a replaced set and could be deleted.
  Write("shipped/Sets.ini", "[General]\nCount=1\n[Control 1]\nDocumentInfoIni=shipped/info.ini\n");
  const auto shipped = Snapshot("shipped");
  Write("shipped/Beside.ini", Read("shipped/Sets.ini"));
  // In the first case the settings are the defaults file itself, in the second a copy beside it
  // that names the same information file.
  for (const char16_t* ini : {u"shipped/Sets.ini", u"shipped/Beside.ini"}) {
    SetList sets(ini, u"shipped/Sets.ini");
    EXPECT_TRUE(sets.LoadSets() && sets.RestoreDefaults());
    // New files may appear in the folder, but each one from before must still be there unchanged.
    EXPECT_THAT(Snapshot("shipped"), IsSupersetOf(shipped));
  }
}

TEST_F(SetListTest, TheBackupUndoesEverything) {
  // Two files with the same name in different folders must not overwrite each other in the backup.
  Write("a/info.ini", "first");
  Write("b/info.ini", "second");
  Write("b/marks.ini", "a list of the second set");
  Load("[General]\nCount=2\n" + SetSection(1, "DocumentInfoIni=a/info.ini") +
       SetSection(2, "DocumentInfoIni=b/info.ini\nWMINI=b/marks.ini"));
  const auto before = std::vector{Snapshot("user"), Snapshot("a"), Snapshot("b")};
  sets_.BackupSettings();
  EXPECT_EQ(Read(Backup("config_batch.ini")), Read("user/Sets.ini"));
  EXPECT_EQ(fs::status(Backup("security_batch.ini")).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);

  // The backup folder is shared, so another dialog may replace these files meanwhile. The restore
  // must still bring back this list's own state.
  Write(Backup("config_batch.ini"), "the backup of another dialog");
  // A list outside the settings folder is edited too, so the backup has to cover every file that a
  // set names, not just the folder "user".
  Write("b/marks.ini", "edited");
  sets_.AddSet(u"New");
  sets_.DeleteSet(1);
  ASSERT_TRUE(sets_.RestoreDefaults() && sets_.LoadSets());
  sets_.RestoreBackup();

  EXPECT_EQ((std::vector{Snapshot("user"), Snapshot("a"), Snapshot("b")}), before);
  // Restoring also clears the backup away, including the copy of the security list.
  EXPECT_THAT(List(Backup("")), IsEmpty());
}

}  // namespace
}  // namespace ravelo::test
