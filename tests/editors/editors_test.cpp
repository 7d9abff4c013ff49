/*
 * Drives the settings dialogs that a shared module exports, by scripts of the steps a user would
 * take, and then checks the list or settings file that they leave on disk. EditorsWithoutDisplay
 * finds the exported functions by name and calls them with no application object, which covers
 * cancelling and the check of security items. Editors adds an offscreen application, and its Edit
 * runs a script against an open dialog and hands back the dialog's answer, 1 for OK and 0 for
 * Cancel. The steps of a script depend on their order, since each acts on the state that the ones
 * before it left.
 */
#include "ravelo/editors.h"

#include <QColorDialog>
#include <QLineEdit>
#include <filesystem>

#include "platform/ini_file.h"
#include "platform/list_files.h"
#include "platform/module.h"
#include "tests/editors/user.h"
#include "tests/support/offscreen.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using namespace user;
using std::filesystem::perms;
using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr char kWatermarks[] = "PopWaterMarkUIW";
constexpr char kSecurity[] = "PopSecurityUIW";
constexpr char kCompression[] = "PopCompressionSettingUIW";
constexpr char kFonts[] = "PopFontEmbedSettingUIW";
constexpr char kDocument[] = "PopDocumentSettingsUIW";
constexpr char kWord[] = "PopWordSettingUIW";

constexpr char kItems[] = "Item to use";

// CurrentSelection=2 makes the dialogs open on Copy. The comments and the key Owner, which the
// dialog does not offer, are there to be preserved. The text ends with a newline inside the last
// item, so a line added behind it becomes a key of item 4.
constexpr char kStamps[] = R"(; Our stamps
[General]
Count=4
CurrentSelection=2
[Control 1]
Title=Draft
Type=0
Text=DRAFT
; Checked by the legal department
[Control 2]
Title=Copy
Type=0
Text=COPY
Owner=legal
[Control 3]
Title=Both
Type=3
Include=Draft,Copy
[Control 4]
Title=Last
Type=0
Text=LAST
)";

class EditorsWithoutDisplay : public Sandbox {
 protected:
  // The document and Word editors work on a single settings file and take one path; the others
  // edit a list of items and also take the path of the defaults. A call through the wrong
  // signature would be undefined. Passing data() needs a view that ends in a NUL, as the constants
  // above do.
  int Open(std::string_view editor, const std::string& path = "edited.ini") const {
    if (editor == kDocument || editor == kWord) {
      return module_.Find<FileEditorProc>(editor.data())(Wide(path).c_str());
    }
    return module_.Find<ListEditorProc>(editor.data())(Wide(path).c_str(),
                                                       Wide("defaults.ini").c_str());
  }

  // The editor as the setting-set dialog opens it, with the item to show first.
  int Pick(std::string_view editor, int32_t& item) const {
    // The number goes both ways: on entry the item to show, after OK the item chosen.
    return module_.Find<ListItemEditorProc>(editor.data())(Wide("edited.ini").c_str(),
                                                           Wide("defaults.ini").c_str(), &item);
  }

  bool IsValid(int item) const {
    return module_.Find<IsSelectedSecurityItemValidWProc>("IsSelectedSecurityItemValidW")(
        Wide("edited.ini").c_str(), item);
  }

 private:
  // Held for the life of the fixture, as the functions found in the module can be called only
  // while it is loaded.
  Module module_ = Module::Load(LocateModule(u"riruvidov.so"));
};

TEST_F(EditorsWithoutDisplay, CountAsCancelled) {
  for (const char* editor : {kWatermarks, kSecurity, kCompression, kFonts, kDocument, kWord}) {
    EXPECT_EQ(Open(editor), 0) << editor;
  }
  // The module must not create an application of its own when the host has none.
  EXPECT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_FALSE(Exists("edited.ini"));
}

TEST_F(EditorsWithoutDisplay, ASecurityItemIsValidWhenItProtectsAsItSays) {
  // An item without a level passes here and is treated as one where bAllowPrint restricts and 32
  // bytes are the limit. Length counts in UTF-8: 31 a and é are 33 bytes and fail, while 125 a and
  // é are 127 and pass at 2560. A restriction needs an owner password that differs from the open
  // password, or whoever opens the file could lift it.
  const std::pair<std::string, bool> cases[] = {
      {"OpenPassword=a", true},
      {"OwnerPassword=b\nbAllowPrint=0", true},
      {"OpenPassword=" + std::string(32, 'a'), true},
      {"OpenPassword=" + std::string(33, 'a') + "\nEncryptionLevel=1280", false},
      {"OwnerPassword=" + std::string(125, 'a') + "é\nEncryptionLevel=2560", true},
      {"OwnerPassword=" + std::string(126, 'a') + "é\nEncryptionLevel=256", false},
      {"OpenPassword=a\nEncryptionLevel=2560\nbAllowPrint=0", true},  // No limit at that level.
      {"", false},
      {"OwnerPassword=" + std::string(31, 'a') + "é", false},
      {"OpenPassword=a\nbAllowPrint=0", false},
      {"OpenPassword=a\nOwnerPassword=a\nEncryptionLevel=2560\nChangesAllowed=0", false},
      {"OpenPassword=a\nEncryptionLevel=512", false},
  };
  for (const auto& [keys, valid] : cases) {
    Write("edited.ini", "[General]\nCount=1\n[Control 1]\nTitle=t\n" + keys + '\n');
    EXPECT_EQ(IsValid(1), valid) << keys;
  }
  // As the job does, a password that may have lost its end.
  Write("edited.ini", "[General]\nCount=1\n[Control 1]\nTitle=t\nOpenPassword=sec");
  EXPECT_FALSE(IsValid(1));
  // Number 0 stands for no security and is valid even though the list is damaged; 2 lies beyond
  // the list's Count.
  EXPECT_TRUE(IsValid(0));
  EXPECT_FALSE(IsValid(2));
}

class Editors : public EditorsWithoutDisplay {
 protected:
  // Starts at -1, which is neither OK nor Cancel, so a dialog that did not return an answer cannot
  // be mistaken for one that did.
  int Edit(const char* editor, const Script& script, const std::string& path = "edited.ini") const {
    int result = -1;
    Follow(script, [&] { result = Open(editor, path); });
    return result;
  }

  // Loads the file anew at each call, so a check sees what was written to disk and not what a
  // dialog held in memory.
  static IniFile Saved() { return IniFile::Load(Wide("edited.ini")); }
  static std::u16string Value(int item, std::u16string_view key) {
    return Saved().GetString(ItemSection(item), key);
  }
  static int Selection() { return Saved().GetInt(u"General", u"CurrentSelection", -1); }

 private:
  // A member of the derived class is built after module_ and destroyed before it, so the
  // application is gone by the time the module is released.
  QApplication application_ = OffscreenApplication();
};

TEST_F(Editors, MakeATextWatermark) {
  const Step pick_red = [](QWidget& window) {
    qobject_cast<QColorDialog*>(&window)->setCurrentColor({200, 0, 10});
  };
  // The first OK on the empty text is refused, and the script continues in the same dialog. Spaces
  // around the name and the newline after the text are dropped, but the quotes are kept. Changing
  // the unit converts the offset: 0.5 inch is 0.5 × 25.4 = 12.70 mm, saved as 12.7 with Unit=1.
  EXPECT_EQ(
      Edit(kWatermarks,
           {Click("New…"), Type("Name", " Draft "), Click("OK"),
            SeeFields({"Kind", "Text", "Font", "Size", "Style", "Color", "Angle", "Outline only"}),
            Click("OK"), Acknowledge("Enter the text"), Type("Text", "\"%P%\"\n"),
            Type("Font", "Noto Serif"), Type("Angle", "-45"), Click("#787878"), pick_red,
            Click("OK"), Click("Placement"), Choose("Anchor", "Bottom right"),
            Type("Horizontal offset", "0.5"), Choose("Measure in", "Millimeters"),
            See("Horizontal offset", "12.70 mm"), Click("OK")}),
      1);
  const std::pair<const char16_t*, const char16_t*> expected[] = {{u"Title", u"Draft"},
                                                                  {u"Type", u"0"},
                                                                  {u"Text", u"\"%P%\""},
                                                                  {u"TextAngle", u"-45"},
                                                                  {u"TextFont", u"Noto Serif"},
                                                                  {u"TextColor", u"200,0,10"},
                                                                  {u"Anchor", u"3"},
                                                                  {u"Unit", u"1"},
                                                                  {u"XOffset", u"12.7"}};
  for (const auto& [key, value] : expected) EXPECT_EQ(Value(1, key), value);
  EXPECT_EQ(ItemCount(Saved()), 1);
  EXPECT_EQ(Selection(), 1);
}

TEST_F(Editors, MakeAPictureAPageAndAGroupOfBoth) {
  // The content need not be a real picture or PDF, since the editor is asked here only whether the
  // file exists.
  Write("logo.png", "picture");
  Write("sheet.pdf", "pages");
  // Include follows the order in which the members were chosen, Sheet before Logo, not their order
  // in the list. The wrong path is noticed at the final OK, which turns to the Logo item, so
  // Letter has to be chosen again to be the selection that is saved.
  EXPECT_EQ(
      Edit(kWatermarks,
           {Click("New…"), Type("Name", "Logo"), Click("OK"), Choose("Kind", "Picture"),
            SeeFields({"Kind", "File", "Angle", "Leave out blank margins"}),
            Type("File", "missing.png"), Click("New…"), Type("Name", "Sheet"), Click("OK"),
            Choose("Kind", "PDF page"), Type("File", "sheet.pdf"), Type("Page", "2"),
            Click("Placement"), Click("Cover the whole page"),
            SeeFields({"Cover the whole page", "Keep the proportions"}), Click("New…"),
            Type("Name", "Letter"), Click("OK"), Choose("Kind", "Group of watermarks"),
            See("Members", "Logo|Sheet"), Choose("Members", "Sheet"), Choose("Members", "Logo"),
            // OK turns to the item with the fault.
            Click("OK"), Acknowledge("a file that exists"), Type("File", "logo.png"),
            Choose(kItems, "Letter"), Click("OK")}),
      1);
  EXPECT_EQ(Value(1, u"FileName"), Wide("logo.png"));
  EXPECT_EQ(Value(1, u"PageIdentifier"), u"1");
  EXPECT_EQ(Value(2, u"PageIdentifier"), u"2");
  EXPECT_EQ(Value(2, u"bCoverWholePage"), u"1");
  EXPECT_EQ(Value(3, u"Include"), u"Sheet,Logo");
  EXPECT_EQ(Selection(), 3);
}

// A box with a maximum length never splits a pair of surrogates, which no file could hold.
TEST_F(Editors, BoxesCutAtAWholeCharacterAndKeepToOneLine) {
  const QString emoji = QString::fromUtf8("\U0001F600");
  // The emoji takes two UTF-16 units. The name would come to 63 + 2 = 65 units, and the emoji is
  // left out whole. The text would come to 124 + 2 + 2 = 128, so one emoji stays, at 126 units,
  // and the second goes. The line break in front is removed and uses up no room.
  Edit(kWatermarks, {Click("New…"), Type("Name", QString(63, 'n') + emoji), Click("OK"),
                     Type("Text", "\r\n" + QString(124, 't') + emoji + emoji), Click("OK")});
  EXPECT_EQ(Value(1, u"Title"), std::u16string(63, u'n'));
  EXPECT_EQ(Value(1, u"Text"), std::u16string(124, u't') + u"\U0001F600");
}

TEST_F(Editors, LookingChangesNothingAndCancelWritesNothing) {
  Write("edited.ini", kStamps);
  // The walk ends on Copy, the item selected at the start, so even CurrentSelection has no reason
  // to change and the file must stay the same byte for byte.
  EXPECT_EQ(Edit(kWatermarks, {See("Text", "COPY"), Choose(kItems, "Both"), Choose(kItems, "Draft"),
                               Choose(kItems, "Copy"), Click("OK")}),
            1);
  EXPECT_EQ(Read("edited.ini"), kStamps);
  EXPECT_EQ(
      Edit(kWatermarks, {Type("Text", "x"), Click("Delete"), Acknowledge("Copy"), Click("Cancel")}),
      0);
  EXPECT_EQ(Read("edited.ini"), kStamps);
}

// A password that a cut shortened is not taken for what the user saved: the item says so, and the
// file stays cut until the user changes the item.
TEST_F(Editors, ThePickComesBackWithoutTheFileAndACutItemIsShownSo) {
  const std::string cut =
      "[General]\nCount=2\nCurrentSelection=1\n[Control 1]\nTitle=Plain\nOpenPassword=p\n"
      "EncryptionLevel=2560\n[Control 2]\nTitle=Board\nEncryptionLevel=2560\nOpenPassword=sec";
  Write("edited.ini", cut);
  int32_t item = 2;
  // Captures item by reference, so each call shows what the call before chose unless the test
  // resets it.
  const auto pick = [&](const Script& script) {
    int result = -1;
    Follow(script, [&] { result = Pick("PickSecurityItemW", item); });
    return result;
  };
  EXPECT_EQ(pick({See(kItems, "(No security)|Plain|Board (cut off)"), Click("Cancel")}), 0);
  // OK with an undamaged item hands back its number through item and leaves the text of the list
  // untouched, cut end included.
  EXPECT_EQ(pick({Choose(kItems, "Plain"), Click("OK")}), 1);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(Read("edited.ini"), cut);
  // An item added after it leaves the cut item last, and so still cut.
  EXPECT_EQ(pick({Click("New…"), Type("Name", "Third"), Click("OK"), Type("To open", "third"),
                  Click("OK")}),
            1);
  EXPECT_EQ(item, 3);
  EXPECT_TRUE(IsCutOffItem(IniFile::Load(Wide("edited.ini")), 2));
  EXPECT_TRUE(HasItem(IniFile::Load(Wide("edited.ini")), 3));
  Write("edited.ini", cut);

  item = 2;
  // The three dots are the masked "sec". OK is refused until the password is typed again; the
  // saved text then ends with a newline, and the item no longer counts as cut off.
  EXPECT_EQ(pick({See("To open", "..."), Click("OK"), Acknowledge("cut off within this item"),
                  Type("To open", "secret123"), Click("OK")}),
            1);
  EXPECT_EQ(item, 2);
  EXPECT_EQ(Read("edited.ini"),
            "[General]\nCount=2\nCurrentSelection=2\n[Control 1]\nTitle=Plain\nOpenPassword=p\n"
            "EncryptionLevel=2560\n[Control 2]\nTitle=Board\nEncryptionLevel=2560\n"
            "OpenPassword=secret123\n");
}

TEST_F(Editors, ItemsKeepTheirNumbersAndGroupsFollowTheirMembers) {
  Write("edited.ini", kStamps);
  // DRAFT collides with Draft, as names are compared without regard to case. A comma is refused
  // because it separates the names in Include. Renaming Copy and deleting Draft turn the group's
  // "Draft,Copy" into "Duplicate".
  Edit(kWatermarks,
       {Click("Rename…"), Type("Name", "DRAFT"), Click("OK"), Acknowledge("exists already"),
        Type("Name", "a,b"), Click("OK"), Acknowledge("comma"), Type("Name", "Duplicate"),
        Click("OK"), Choose(kItems, "Draft"), Click("Delete"), Acknowledge("Draft"),
        Choose(kItems, "Last"), Click("Delete"), Acknowledge("Last"), Click("OK")});
  EXPECT_EQ(Selection(), 0);
  Edit(kWatermarks, {See(kItems, "(No watermark)|Duplicate|Both"), Click("New…"),
                     Type("Name", "Draft"), Click("OK"), Type("Text", "NEW"), Click("OK")});

  // Numbers 1 and 4 stay vacant and the new item becomes 5. Sets refer to items by number, so
  // reusing one would give them a different watermark.
  EXPECT_FALSE(HasItem(Saved(), 1));
  EXPECT_EQ(Value(2, u"Title"), u"Duplicate");
  EXPECT_EQ(Value(3, u"Include"), u"Duplicate");
  EXPECT_FALSE(HasItem(Saved(), 4));
  EXPECT_EQ(Value(5, u"Text"), u"NEW");
  // The comment stands between the deleted item 1 and item 2. It belongs to the section that
  // follows it and must survive the deletion.
  EXPECT_THAT(Read("edited.ini"),
              AllOf(HasSubstr("; Our stamps"), HasSubstr("Owner=legal"), Not(HasSubstr("LAST")),
                    HasSubstr("; Checked by the legal department\n[Control 2]")));
}

TEST_F(Editors, AValueOutOfRangeIsShownAndRefusedOnlyWhereItMatters) {
  Write("edited.ini", std::string(kStamps) + "TextSize=500\n");
  // The bad size sits in item 4 while item 2 is shown, so OK passes. Once item 4 is the selection,
  // the same value is refused.
  EXPECT_EQ(Edit(kWatermarks, {Click("OK")}), 1);
  Edit(kWatermarks, {Choose(kItems, "Last"), See("Size", "500 pt"), Click("OK"),
                     Acknowledge("between 1 and 300"), Type("Size", "50"), Click("OK")});
  EXPECT_EQ(Value(4, u"TextSize"), u"50");
}

TEST_F(Editors, PasswordsAreMaskedNeverCutAndKeptFromOthers) {
  Write("edited.ini", "[General]\nCount=0\n");
  std::filesystem::permissions("edited.ini", perms::all);
  // 64 é are 128 bytes, one over the limit; the box keeps them all and OK complains instead of
  // cutting. " sésame" shows seven dots, so the leading space counts as part of the password.
  // Denying printing is refused until there is a password for full access, as it would bind
  // nobody.
  Edit(kSecurity, {Click("New…"), Type("Name", "Board"), Click("OK"), See("Encryption", "AES-256"),
                   Click("OK"), Acknowledge("Enter a password"), Type("To open", QString(64, u'é')),
                   Click("OK"), Acknowledge("127 bytes"), Type("To open", " sésame"),
                   See("To open", "......."), Click("Show"), See("To open", " sésame"),
                   Click("Permissions"), Choose("Printing", "Not allowed"), Click("OK"),
                   Acknowledge("bind nobody"), Type("For full access", "master"), Click("OK")});
  EXPECT_EQ(Value(1, u"OpenPassword"), u" sésame");
  EXPECT_EQ(Value(1, u"OwnerPassword"), u"master");
  EXPECT_EQ(Value(1, u"EncryptionLevel"), u"2560");
  EXPECT_EQ(Value(1, u"PrintingAllowed"), u"0");
  // The file began with full access for everybody. Saving passwords narrows it to reading and
  // writing by the owner.
  EXPECT_EQ(std::filesystem::status("edited.ini").permissions(),
            perms::owner_read | perms::owner_write);

  Edit(kSecurity, {Click("Delete"), Acknowledge("Board"), Click("OK")});
  EXPECT_THAT(Read("edited.ini"), Not(HasSubstr("master")));
}

TEST_F(Editors, DefaultsComeBackWithoutMovingItemsAndAreNeverWritten) {
  const std::string defaults =
      "[General]\nCount=2\n[Control 1]\nTitle=Standard\nAutoCompressionRate=80\n"
      "[Control 2]\nTitle=Small\nAutoCompressionRate=50\n";
  Write("defaults.ini", defaults);
  Write("edited.ini", "[General]\nCount=2\n[Control 1]\nTitle=Mine\n[Control 2]\nTitle=standard\n");
  // The default Standard replaces the item "standard" at its number 2, whatever the case of the
  // name, and Small is appended as 3. Mine is no default, so its edited 33 survives.
  Edit(kCompression,
       {Type("Picture quality", "33"), Choose(kItems, "standard"), Type("Picture quality", "10"),
        Click("Defaults"), Acknowledge("default"), See(kItems, "Mine|Standard|Small"),
        See("Picture quality", "80"), Click("OK")});
  EXPECT_EQ(Value(1, u"AutoCompressionRate"), u"33");
  EXPECT_EQ(Value(3, u"AutoCompressionRate"), u"50");
  EXPECT_EQ(Selection(), 2);

  EXPECT_EQ(Edit(kCompression, {Click("OK"), Acknowledge("holds the defaults"), Click("Cancel")},
                 "defaults.ini"),
            0);
  EXPECT_EQ(Read("defaults.ini"), defaults);
}

TEST_F(Editors, AFileThatCannotBeReadOrWrittenIsLeftAlone) {
  std::filesystem::create_directory("folder");
  EXPECT_EQ(Edit(kFonts, {Acknowledge("Could not open")}, "folder"), 0);
  // The folder does not exist, so saving fails. The dialog stays open after the message and has to
  // be cancelled, which gives 0.
  EXPECT_EQ(Edit(kWord, {Click("OK"), Acknowledge("Could not save"), Click("Cancel")}, "no/a.ini"),
            0);
}

TEST_F(Editors, DocumentInformationIsWrittenAsItsReaderTakesIt) {
  Write("edited.ini",
        "[Document Info]\ntitle=custom\nTitle=first\n# stray\nTitle=last\n; Our client\nClient=A\n"
        "[General]\nnCompatible=-7\n");
  // Keys differ by case, so title stays a custom entry beside Title. Of the two Title lines the
  // last is shown, and one line with the new value remains at the place of the first. The stray
  // line becomes a comment. In Case=7=7 the first equals sign ends the key.
  Edit(kDocument, {See("Title", "last"), Type("Title", "\"Quoted\""), Click("When opened"),
                   Choose("Zoom", "100%"), Choose("Window", "Full screen"), Click("Custom entries"),
                   Click("Add"), Press("Author"), Click("OK"), Acknowledge("standard entry"),
                   Click("Remove"), Click("Add"), Press("Case\t"), Press("7=7"), Click("OK")});
  EXPECT_EQ(
      Read("edited.ini"),
      "[Document Info]\ntitle=custom\nTitle=\"Quoted\"\n; # stray\n; Our client\nClient=A\n"
      "Case=7=7\n[General]\nnCompatible=-7\n[Open Option]\nMagnification=7\nInitialWindow=4\n");

  constexpr char kRemove[] = "Remove the document's information instead of adding any";
  Edit(kDocument, {Click(kRemove), SeeFields({kRemove}), Click("OK")});
  EXPECT_EQ(Saved().GetInt(u"General", u"bDoNotAddDocuInfo"), 1);
}

TEST_F(Editors, ACustomEntryKeepsToOneLine) {
  // Goes straight to the box that has the focus and inserts the text at once, as pasting does,
  // because typed keys would not bring a line break into the name.
  const Step paste = [](QWidget&) {
    qobject_cast<QLineEdit*>(QApplication::focusWidget())->insert("Two\nLines");
  };
  EXPECT_EQ(Edit(kDocument, {Click("Custom entries"), Click("Add"), paste, Press("\t"), Press("v"),
                             Click("OK")}),
            1);
  EXPECT_THAT(Saved().SectionLines(u"Document Info"), ElementsAre(u"TwoLines=v"));
}

TEST_F(Editors, WordSettingsMakeTheirFile) {
  Edit(kWord, {Click("Tag the document's structure"), Click("Tag shapes"), Click("OK")});
  // ElementsAre demands exactly these lines, so settings that were left at their defaults are not
  // written.
  EXPECT_THAT(Saved().SectionLines(u"Setting"), ElementsAre(u"Tag=1", u"ShapeTag=1"));
}

}  // namespace
}  // namespace ravelo::test
