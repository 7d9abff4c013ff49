/*
 * Protects a converted PDF with items of a security list and checks the outcome from outside, with
 * qpdf and by converting the protected result back. Data runs through files in the working
 * directory: Protect writes the list and leaves its result at kResult, which Encryption and
 * Unprotect then read, so they need a call of Protect before them. A success is judged by which
 * password opens the result and what it permits. A refusal is judged by exit status 1, the reason
 * in the error output and no result left behind.
 */
#include <fmt/core.h>

#include "platform/text.h"
#include "tests/document/converting.h"

namespace ravelo::test {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using namespace std::string_literals;

class Security : public Converting {
 protected:
  // The keys become the lines of item 1, which the set picks with SECURITYSECTION=1, so several
  // keys are joined by newlines. With version 0 the header follows the encryption level; -1 asks
  // for PDF/A.
  static Outcome Protect(const std::string& item_keys, int version = 0) {
    WriteList("security.ini", item_keys);
    return Convert(
        fmt::format("SECURITYINI=security.ini\nSECURITYSECTION=1\nPDF VERSION={}", version));
  }

  // The exit status is dropped and standard output alone comes back. When qpdf rejects the
  // password, that text lacks "is owner password", which is how callers recognize a wrong one.
  static std::string Encryption(const std::string& password) {
    return RunProgram({"qpdf", "--password=" + password, "--show-encryption", kResult}).out;
  }

  // Takes one password per line. The output goes to "back", so kResult stays as it was for another
  // attempt, and --overwrite lets a test call this again.
  static Outcome Unprotect(const std::string& passwords) {
    Write("passwords", passwords);
    return Ravelo({"convert", kResult, "-o", "back", "--overwrite", "--verbose", "--password-file",
                   "passwords"});
  }
};

TEST_F(Security, EveryLevelGoesBothWaysWithPasswordsThatAreNotAscii) {
  const struct {
    int level;
    const char* revision;
    const char* header;
  } cases[] = {{40, "R = 2", "%PDF-1.3"},
               {128, "R = 3", "%PDF-1.4"},
               {1280, "R = 4", "%PDF-1.6"},
               {256, "R = 5", "%PDF-1.7"},
               {2560, "R = 6", "%PDF-1.7"}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.level);
    // Asserted, because the lines below read kResult and could otherwise judge the result of the
    // level before.
    ASSERT_EQ(Protect(fmt::format("EncryptionLevel={}\nOpenPassword=grün\nOwnerPassword=пароль",
                                  each.level))
                  .status,
              0);
    EXPECT_EQ(Header(), each.header);
    EXPECT_FALSE(IsSoundPdf(kResult));
    EXPECT_TRUE(IsSoundPdf(kResult, "grün"));
    EXPECT_THAT(Encryption("пароль"), HasSubstr(each.revision));
    EXPECT_THAT(Encryption("пароль"), HasSubstr("is owner password"));

    // The wrong password comes first, so status 0 proves that a failed candidate does not end the
    // search. The right one must stay out of the error output even with --verbose.
    const Outcome outcome = Unprotect("wrong\nпароль\n");
    ASSERT_EQ(outcome.status, 0) << outcome;
    EXPECT_THAT(outcome.err, Not(HasSubstr("пароль")));
    EXPECT_EQ(PdfText("back/in.pdf"), "one two three");
  }
}

TEST_F(Security, TheSwitchesOfALevelMakeItsPermissionWord) {
  // A cleared bit denies something. At level 40, bAllowPrint=0 takes 0x4 from 0xFFFFFFFC and gives
  // 0xFFFFFFF8. At level 128, PrintingAllowed=0 clears 0x4 and 0x800, and ChangesAllowed=0 clears
  // 0x8, 0x20, 0x100 and 0x400, which gives 0xFFFFF2D0. At level 256 bAllowPrint has no effect:
  // both print bits stay set.
  const std::pair<const char*, uint32_t> cases[] = {
      {"EncryptionLevel=40\nbAllowPrint=0", 0xFFFFFFF8},
      {"EncryptionLevel=40\nbAllowPrint=0\nbAllowModify=0\nbAllowCopy=0\nbAllowAnnotate=0",
       0xFFFFFFC0},
      {"EncryptionLevel=256\nbAllowPrint=0", 0xFFFFFBFC},
      {"EncryptionLevel=128\nChangesAllowed=0\nPrintingAllowed=0", 0xFFFFF2D0},
      {"EncryptionLevel=1280\nChangesAllowed=1\nPrintingAllowed=1", 0xFFFFF6D4},
      {"EncryptionLevel=128\nChangesAllowed=3\nbAllowContentCopyAndExtraction=0\n"
       "bAllowContentAccessForVisuallyImpaired=0",
       0xFFFFF9E4},
  };
  for (const auto& [keys, word] : cases) {
    ASSERT_EQ(Protect(std::string("OwnerPassword=o\n") + keys).status, 0);
    // qpdf prints P as a signed number, so 0xFFFFFFF8 is looked for as "P = -8". The newline ends
    // the match after the last digit; without it -8 would also be found in -80.
    EXPECT_THAT(Encryption(""), HasSubstr(fmt::format("P = {}\n", static_cast<int32_t>(word))))
        << keys;
  }
}

TEST_F(Security, AnOpenPasswordAloneLeavesNoWayIn) {
  ASSERT_EQ(Protect("EncryptionLevel=2560\nOpenPassword=secret").status, 0);
  EXPECT_FALSE(IsSoundPdf(kResult));
  // The open password has to count as the owner password too. With an empty owner password
  // instead, a reader could get in by typing nothing.
  EXPECT_THAT(Encryption("secret"), HasSubstr("is owner password"));
}

// Below AES-256 a level holds 32 bytes: of PDFDocEncoding, where readers cut a longer password as
// the level does, or of UTF-8 for a password with a character that the encoding lacks, which must
// fit. AES-256 holds 127 bytes of UTF-8. A password opens the file whole, or the item is refused:
// never a file that the password in the item does not open.
TEST_F(Security, APasswordIsWrittenWholeOrRefused) {
  // Cyrillic is not in PDFDocEncoding: these are 32 bytes of UTF-8.
  const std::string ps(31, 'p'), cyrillic = "парольпарольёёёё";
  // Length counts in the encoding that is written: 31 p and é are 32 bytes in PDFDocEncoding
  // though 33 in UTF-8, and € is one byte there as well.
  const std::vector<std::string> fit_below = {ps + "é", ps + "€", cyrillic};
  // The first is 32 + 1 = 33 bytes. The second begins with 33 p, so a cut at 32 would leave plain
  // ASCII, but its Cyrillic tail puts the whole password into UTF-8, 33 + 32 = 65 bytes, and it is
  // refused.
  const std::vector<std::string> too_long_below = {cyrillic + "p", ps + "pp" + cyrillic};
  // 125 p and the two bytes of é make exactly 127; with 126 p it is 128, one too many. The 40 p
  // show that the limit of 32 does not apply here.
  const std::vector<std::string> fit_aes256 = {std::string(40, 'p'), std::string(125, 'p') + "é"};
  const std::vector<std::string> too_long_aes256 = {std::string(128, 'p'),
                                                    std::string(126, 'p') + "é"};
  const struct {
    int level;
    // These refer to the vectors above, which therefore have to outlive the table.
    const std::vector<std::string>& fit;
    const std::vector<std::string>& too_long;
    const char* limit;
  } cases[] = {
      {40, fit_below, too_long_below, "more than the 32 that 40-bit RC4 takes"},
      {128, fit_below, too_long_below, "more than the 32 that 128-bit RC4 takes"},
      {1280, fit_below, too_long_below, "more than the 32 that 128-bit AES takes"},
      {256, fit_aes256, too_long_aes256, "more than the 127 that 256-bit AES takes"},
      {2560, fit_aes256, too_long_aes256, "more than the 127 that 256-bit AES takes"},
  };
  for (const auto& [level, fit, too_long, limit] : cases) {
    for (const auto& [role, in_words] : {std::pair{"Open", "open"}, {"Owner", "owner"}}) {
      for (const std::string& password : fit) {
        SCOPED_TRACE(fmt::format("{} {} {}", level, role, password));
        // kResult lies in this folder. A result left from the password before could satisfy the
        // checks below without saying anything about this one.
        std::filesystem::remove_all("out");
        ASSERT_EQ(
            Protect(fmt::format("EncryptionLevel={}\n{}Password={}", level, role, password)).status,
            0);
        // The password without its end must be turned away. Had the program shortened it on the
        // way into the file, the shorter form would be accepted too, and a check with the whole
        // password alone would not notice.
        const std::string cut(CutText(password, password.size() - 1));
        EXPECT_THAT(Encryption(password), HasSubstr("is owner password"));
        EXPECT_THAT(Encryption(cut), Not(HasSubstr("is owner password")));
        if (role == std::string_view("Open")) {
          EXPECT_TRUE(IsSoundPdf(kResult, password));
          // qpdf exits with 0 here when a password other than the given one is required, so 0
          // means that the cut password does not open the file.
          EXPECT_EQ(
              RunProgram({"qpdf", "--password=" + cut, "--requires-password", kResult}).status, 0);
        }
      }
      if (level < 256) {
        const std::string longer = std::string(40, 'p') + "é";
        SCOPED_TRACE(fmt::format("{} {} {}", level, role, longer));
        std::filesystem::remove_all("out");
        ASSERT_EQ(
            Protect(fmt::format("EncryptionLevel={}\n{}Password={}", level, role, longer)).status,
            0);
        EXPECT_THAT(Encryption(longer), HasSubstr("is owner password"));
        if (role == std::string_view("Open")) {
          EXPECT_TRUE(IsSoundPdf(kResult, longer));
        }
      }
      for (const std::string& password : too_long) {
        SCOPED_TRACE(fmt::format("{} {} {}", level, role, password));
        std::filesystem::remove_all("out");
        const Outcome refused =
            Protect(fmt::format("EncryptionLevel={}\n{}Password={}", level, role, password));
        EXPECT_EQ(refused.status, 1);
        EXPECT_THAT(refused.err,
                    AllOf(HasSubstr("in.pdf: the security item 1 of"),
                          HasSubstr(std::string(in_words) + " password of"), HasSubstr(limit)));
        EXPECT_THAT(refused.err, Not(HasSubstr(password)));
        EXPECT_FALSE(Exists(kResult));
      }
    }
  }
}

TEST_F(Security, RestrictionsAreLiftedOnlyWithTheOwnerPassword) {
  ASSERT_EQ(Protect("OwnerPassword=owner\nEncryptionLevel=40\nbAllowCopy=0").status, 0);
  const Outcome refused = Unprotect("wrong\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("owner password"));
  EXPECT_FALSE(Exists("back/in.pdf"));
  // The carriage return belongs to the line end. Kept as part of the password, "owner\r" would be
  // refused.
  EXPECT_EQ(Unprotect("wrong\r\nowner\r\n").status, 0);

  ASSERT_EQ(Protect("OpenPassword=user\nOwnerPassword=owner\nEncryptionLevel=40").status, 0);
  EXPECT_EQ(Unprotect("user").status, 0) << "nothing is restricted";
}

TEST_F(Security, RestrictionsWithoutPasswordsGetAnOwnerPasswordThatNobodyKnows) {
  ASSERT_EQ(
      Protect("EncryptionLevel=2560\nPrintingAllowed=0\nbAllowContentCopyAndExtraction=0").status,
      0);
  EXPECT_TRUE(IsSoundPdf(kResult)) << "it opens without a password";
  EXPECT_THAT(Encryption(""), AllOf(HasSubstr("is user password"), HasSubstr("R = 6"),
                                    HasSubstr("print high resolution: not allowed"),
                                    HasSubstr("extract for any purpose: not allowed")));
  // The blank line offers the empty password, which opens the file as user password. It must not
  // lift the restrictions, so the owner password made for this item cannot be empty.
  EXPECT_EQ(Unprotect("\n").status, 1) << "the restrictions bind";
}

TEST_F(Security, ScreenReadersAreRefusedWhereTheFormatStillKnowsIt) {
  const std::pair<int, const char*> cases[] = {
      {128, "not allowed"}, {1280, "not allowed"}, {256, "allowed"}, {2560, "allowed"}};
  for (const auto& [level, access] : cases) {
    SCOPED_TRACE(level);
    ASSERT_EQ(Protect(fmt::format("OpenPassword=u\nOwnerPassword=o\nEncryptionLevel={}\n"
                                  "bAllowContentAccessForVisuallyImpaired=0\nChangesAllowed=2",
                                  level))
                  .status,
              0);
    // The label before the value matters, because "allowed" alone would also match "not allowed".
    // The denial from ChangesAllowed=2 proves that the permissions arrived even at the levels
    // where accessibility stays allowed.
    EXPECT_THAT(Encryption("o"), AllOf(HasSubstr("is owner password"),
                                       HasSubstr(std::string("accessibility: ") + access + "\n"),
                                       HasSubstr("modify other: not allowed")));
    EXPECT_TRUE(IsSoundPdf(kResult, "u"));
    EXPECT_FALSE(IsSoundPdf(kResult));
    EXPECT_EQ(PdfText(kResult, 0, "u"), "one two three");
  }
}

TEST_F(Security, PdfAIsNeverEncryptedAndSaysSo) {
  const Outcome outcome = Protect("OpenPassword=user\nEncryptionLevel=2560", -1);
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.err, HasSubstr("without a password: PDF/A allows no encryption"));
  EXPECT_TRUE(IsSoundPdf(kResult));
}

// An encrypted file is no PDF/A, whatever its source claimed. A packet that cannot be read goes.
TEST_F(Security, AProtectedResultMakesNoClaimToPdfA) {
  // The claim uses both spellings that XMP permits, an attribute for the conformance and an
  // element for the part, so removing one of them is not enough.
  const std::string claim =
      "<rdf:Description rdf:about='' xmlns:pdfaid='http://www.aiim.org/pdfa/ns/id/' "
      "pdfaid:conformance='B'><pdfaid:part>1</pdfaid:part></rdf:Description>";
  const std::string packet =
      "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
      "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
      claim +
      "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'>"
      "<dc:format>application/pdf</dc:format></rdf:Description></rdf:RDF></x:xmpmeta>";
  // The second packet has no closing tag and is not well-formed XML, so the metadata goes as a
  // whole. From the first the claim alone goes, and dc:format stays.
  const std::pair<std::string, bool> cases[] = {{packet, true}, {"<x:xmpmeta>" + claim, false}};
  for (const auto& [metadata, readable] : cases) {
    Write("in.pdf",
          PdfOfObjects({"<< /Type /Catalog /Pages 2 0 R /Metadata 5 0 R >>",
                        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
                        StreamObject("BT /F1 12 Tf 72 700 Td (one) Tj ET"),
                        StreamObject(metadata, "/Type /Metadata /Subtype /XML")}));
    ASSERT_EQ(Protect("OpenPassword=user\nEncryptionLevel=2560", 4).status, 0);
    ASSERT_EQ(RunProgram({"qpdf", "--password=user", "--decrypt", kResult, "open.pdf"}).status, 0);
    const std::string source = PdfSource("open.pdf");
    EXPECT_THAT(source, Not(HasSubstr("pdfaid")));
    EXPECT_EQ(source.find("/Metadata") != std::string::npos, readable);
    EXPECT_EQ(source.find("<dc:format>application/pdf</dc:format>") != std::string::npos, readable);
    // The same source without a security item keeps its claim, which shows that it is the
    // protection that removes it and not the conversion as such.
    ASSERT_EQ(Convert("PDF VERSION=4").status, 0);
    EXPECT_THAT(PdfSource(kResult), HasSubstr("pdfaid"));
  }
}

// The dialog shows them as PDF 1.4, and offers the security list with them.
TEST_F(Security, AVersionCodeThatIsNoPdfALevelIsProtected) {
  for (const int version : {-2, -7, -100, 6}) {
    SCOPED_TRACE(version);
    const Outcome outcome = Protect("OpenPassword=user\nEncryptionLevel=2560", version);
    EXPECT_EQ(outcome.status, 0) << outcome;
    EXPECT_THAT(outcome.err, Not(HasSubstr("PDF/A")));
    EXPECT_FALSE(IsSoundPdf(kResult));
    EXPECT_THAT(Encryption("user"), HasSubstr("R = 6"));
  }
}

// What the editor never writes: each comes from a damaged or hand-made list, and would give a
// result that is less protected than the item says.
TEST_F(Security, AnItemThatWouldProtectLessThanItSaysFailsEveryFile) {
  // Switches of both families, so that a restriction is there whichever level is assumed. The
  // level is then the one thing wrong, and the message has to name it.
  const std::string kLimits = "\nbAllowPrint=0\nbAllowModify=0\nbAllowCopy=0\nPrintingAllowed=0";
  // PrintingAllowed and ChangesAllowed restrict nothing at level 40, nor does bAllowPrint at 2560,
  // so such items protect nothing. 0x500 equals 1280 and 2560abc begins with a level, yet both are
  // refused. The suffix s keeps the characters after \0, where a plain literal would end for
  // std::string.
  const std::pair<std::string, const char*> cases[] = {
      {"EncryptionLevel=2560", "neither a password nor a restriction"},
      {"EncryptionLevel=40\nPrintingAllowed=0\nChangesAllowed=0", "neither a password"},
      {"EncryptionLevel=2560\nbAllowPrint=0\nbAllowContentAccessForVisuallyImpaired=0",
       "neither a password"},
      {"EncryptionLevel=7" + kLimits, "none of 40, 128, 1280, 256 and 2560"},
      {"EncryptionLevel=2561" + kLimits, "none of 40"},
      {"EncryptionLevel=-1" + kLimits, "none of 40"},
      {"EncryptionLevel=0" + kLimits, "none of 40"},
      {"EncryptionLevel=AES-256" + kLimits, "none of 40"},
      {"EncryptionLevel=0x500" + kLimits, "none of 40"},
      {"EncryptionLevel=2560abc" + kLimits, "none of 40"},
      {"EncryptionLevel=2560\nOpenPassword=\0secret"s, "NUL character"},
      {"EncryptionLevel=2560\nOpenPassword=ab\0cdefgh"s, "NUL character"},
      {"EncryptionLevel=40\nOwnerPassword=\0x\nOpenPassword=u"s, "NUL character"},
  };
  for (const auto& [keys, reason] : cases) {
    SCOPED_TRACE(keys);
    const Outcome outcome = Protect(keys, 4);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, AllOf(HasSubstr("ravelo: in.pdf: "), HasSubstr(reason)));
    EXPECT_FALSE(Exists(kResult));
  }
}

// Each list, once the job has read the set, as a script would leave it: moved, emptied, cut off.
TEST_F(Security, AnItemThatCannotBeHadWholeFailsEveryFile) {
  const std::string item =
      "Title=Item\nOpenPassword=secret\nEncryptionLevel=2560\nPrintingAllowed=0\n";
  const std::string whole = "[General]\nCount=1\n[Control 1]\n" + item;
  // The last two cases end in OpenPassword=sec and in PrintingAllowed= without its 0. Taken as
  // they stand, the one would set a password that nobody chose and the other would lose a
  // restriction.
  const struct {
    std::string list;  // Nothing for a missing file.
    const char* reason;
  } cases[] = {
      {"", "is missing"},
      {"[Control 1]\n" + item, "is gone"},
      {"[General]\nCount=0\n[Control 1]\n" + item, "is gone"},
      {"[General]\nCount=1\n[Control 1]\nTitle=\n", "is gone"},
      {"[General]\nCount=1\n[Control 1]\nTitle=Item\nOpenPassword=secret\n", "no encryption level"},
      {whole.substr(0, whole.find("secret") + 3), "cut off"},
      {whole.substr(0, whole.size() - 2), "cut off"},
  };
  Write("second.pdf", SamplePdf({"second"}));
  for (const auto& each : cases) {
    SCOPED_TRACE(each.list);
    // The list of the case before has to go first, or the case that stands for a missing file
    // would find it.
    std::filesystem::remove("security.ini");
    if (!each.list.empty()) Write("security.ini", each.list);
    WriteSet("SECURITYINI=security.ini\nSECURITYSECTION=1\nPDF VERSION=4");
    const Outcome outcome = Ravelo(
        {"convert", "in.pdf", "second.pdf", "-o", "out", "--overwrite", "--sets", "sets.ini"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_THAT(outcome.err, AllOf(HasSubstr("ravelo: in.pdf: "), HasSubstr("ravelo: second.pdf: "),
                                   HasSubstr(each.reason)));
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(List("out").empty());
  }
}

TEST_F(Security, AnOverlongListPathFailsItsSetAlone) {
  WriteList("security.ini", "OpenPassword=secret\nEncryptionLevel=2560");
  Write("sets.ini",
        "[General]\nCount=2\n[Control 1]\nTitle=Long\nSECURITYSECTION=1\nSECURITYINI=/" +
            std::string(300, 's') +
            "\n[Control 2]\nTitle=Sound\nSECURITYSECTION=1\nSECURITYINI=security.ini\n");
  const Outcome sets = Ravelo({"sets", "--sets", "sets.ini"});
  EXPECT_EQ(sets.status, 0);
  EXPECT_EQ(sets.out, "Long\nSound\n");
  EXPECT_THAT(sets.err, AllOf(HasSubstr("sets.ini, set \"Long\": the path SECURITYINI is longer")));

  const auto convert = [](const char* set) {
    return Ravelo(
        {"convert", "in.pdf", "-o", "out", "--overwrite", "--sets", "sets.ini", "--set", set});
  };
  // The failing set runs first, while there is no result. After the sound set has written kResult,
  // checking for its absence would mean nothing.
  EXPECT_EQ(convert("Long").status, 1);
  EXPECT_FALSE(Exists(kResult));
  EXPECT_EQ(convert("Sound").status, 0);
  EXPECT_TRUE(IsSoundPdf(kResult, "secret"));
  EXPECT_FALSE(IsSoundPdf(kResult));
}

TEST_F(Security, AFileThatCannotBeProtectedIsNotDone) {
  Write("in.pdf", SamplePdf({}));
  EXPECT_EQ(Protect("OpenPassword=user\nEncryptionLevel=2560").status, 1);
  EXPECT_FALSE(Exists(kResult));
}

}  // namespace
}  // namespace ravelo::test
