#include <fmt/core.h>

#include "tests/document/converting.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

class Security : public Converting {
 protected:
  static Outcome Protect(const std::string& item_keys, int version = 0) {
    WriteList("security.ini", item_keys);
    return Convert(
        fmt::format("SECURITYINI=security.ini\nSECURITYSECTION=1\nPDF VERSION={}", version));
  }

  static std::string Encryption(const std::string& password) {
    return RunProgram({"qpdf", "--password=" + password, "--show-encryption", kResult}).out;
  }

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
  } cases[] = {{40, "R = 2", "%PDF-1.3"},  {128, "R = 3", "%PDF-1.4"},  {1280, "R = 4", "%PDF-1.6"},
               {256, "R = 5", "%PDF-1.7"}, {2560, "R = 6", "%PDF-1.7"}, {7, "R = 2", "%PDF-1.3"}};
  for (const auto& each : cases) {
    SCOPED_TRACE(each.level);
    ASSERT_EQ(Protect(fmt::format("EncryptionLevel={}\nOpenPassword=grün\nOwnerPassword=пароль",
                                  each.level))
                  .status,
              0);
    EXPECT_EQ(Header(), each.header);
    EXPECT_FALSE(IsSoundPdf(kResult));
    EXPECT_TRUE(IsSoundPdf(kResult, "grün"));
    EXPECT_THAT(Encryption("пароль"), HasSubstr(each.revision));
    EXPECT_THAT(Encryption("пароль"), HasSubstr("is owner password"));

    const Outcome outcome = Unprotect("wrong\nпароль\n");
    ASSERT_EQ(outcome.status, 0) << outcome;
    EXPECT_THAT(outcome.err, Not(HasSubstr("пароль")));
    EXPECT_EQ(PdfText("back/in.pdf"), "one two three");
  }
}

TEST_F(Security, TheSwitchesOfALevelMakeItsPermissionWord) {
  const std::pair<const char*, uint32_t> cases[] = {
      {"EncryptionLevel=40\nbAllowPrint=0", 0xFFFFFFF8},
      {"bAllowPrint=0\nbAllowModify=0\nbAllowCopy=0\nbAllowAnnotate=0", 0xFFFFFFC0},
      {"EncryptionLevel=0\nbAllowPrint=0", 0xFFFFFFFC},
      {"EncryptionLevel=256\nbAllowPrint=0", 0xFFFFFBFC},
      {"EncryptionLevel=128\nChangesAllowed=0\nPrintingAllowed=0", 0xFFFFF2D0},
      {"EncryptionLevel=1280\nChangesAllowed=1\nPrintingAllowed=1", 0xFFFFF6D4},
      {"EncryptionLevel=128\nChangesAllowed=3\nbAllowContentCopyAndExtraction=0\n"
       "bAllowContentAccessForVisuallyImpaired=0",
       0xFFFFF9E4},
  };
  for (const auto& [keys, word] : cases) {
    ASSERT_EQ(Protect(std::string("OwnerPassword=o\n") + keys).status, 0);
    EXPECT_THAT(Encryption(""), HasSubstr(fmt::format("P = {}\n", static_cast<int32_t>(word))))
        << keys;
  }
}

TEST_F(Security, AnOpenPasswordAloneLeavesNoWayInAndIsCutTo32Bytes) {
  const std::string kept(31, 'x');
  ASSERT_EQ(Protect("EncryptionLevel=2560\nOpenPassword=" + kept + "äbc").status, 0);
  EXPECT_FALSE(IsSoundPdf(kResult));
  EXPECT_THAT(Encryption(kept), HasSubstr("is owner password"));
}

TEST_F(Security, RestrictionsAreLiftedOnlyWithTheOwnerPassword) {
  ASSERT_EQ(Protect("OwnerPassword=owner\nbAllowCopy=0").status, 0);
  const Outcome refused = Unprotect("wrong\n");
  EXPECT_EQ(refused.status, 1);
  EXPECT_THAT(refused.err, HasSubstr("owner password"));
  EXPECT_FALSE(Exists("back/in.pdf"));
  EXPECT_EQ(Unprotect("wrong\r\nowner\r\n").status, 0);

  ASSERT_EQ(Protect("OpenPassword=user\nOwnerPassword=owner").status, 0);
  EXPECT_EQ(Unprotect("user").status, 0) << "nothing is restricted";
}

TEST_F(Security, PdfAIsNeverEncrypted) {
  ASSERT_EQ(Protect("OpenPassword=user", -1).status, 0);
  EXPECT_TRUE(IsSoundPdf(kResult));
}

TEST_F(Security, AMissingItemIsLeftOutButNotInSilence) {
  Write("security.ini", "[General]\nCount=1\n[Control 1]\nTitle=\n");
  const Outcome outcome = Convert("SECURITYINI=security.ini\nSECURITYSECTION=1");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_THAT(outcome.err, HasSubstr("without a password"));
}

TEST_F(Security, AFileThatCannotBeProtectedIsNotDone) {
  Write("in.pdf", SamplePdf({}));
  EXPECT_EQ(Protect("OpenPassword=user").status, 1);
  EXPECT_FALSE(Exists(kResult));
}

}  // namespace
}  // namespace ravelo::test
