#pragma once

#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/last_error.h"
#include "platform/module.h"
#include "platform/registry.h"
#include "ravelo/pellix.h"
#include "ravelo/settings.h"
#include "tests/support/judges.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {

constexpr char16_t kPellixKey[] = u"HKCU\\SOFTWARE\\Tavrin\\PDF\\Pellix";

// Calls the shipped module as a host would, and expects it to leave no temporary file.
class PellixTest : public Sandbox {
 protected:
  void TearDown() override { EXPECT_THAT(TemporaryFiles(), ::testing::IsEmpty()); }

  ::testing::AssertionResult Convert(const std::string& source, int version = kPdf17) {
    return Judge(pellix_.Find<DirectConvProc>("DirectConv")(source.c_str(), "out.pdf", version,
                                                            Record, &progress_));
  }

  ::testing::AssertionResult MakeGray(const std::string& source) {
    return Judge(pellix_.Find<R8FromPDFConvertProc>("R8FromPDFConvert")(
        kPellixToGray, source.c_str(), "out.pdf", 0));
  }

  ::testing::AssertionResult Rework(const std::string& pdf, int flags) {
    return Judge(
        pellix_.Find<MRCConvertProc>("MRCConvert")(flags, Wide(pdf).c_str(), Record, &progress_));
  }

  static void SetValue(const char16_t* key, const char16_t* name, const std::u16string& value) {
    Registry::Update([&](Registry& registry) { registry.Set(key, name, value); });
  }

  Module pellix_ = Module::Load(InstallFolder() + u"Pellix.so");
  std::vector<std::string> progress_;

 private:
  static void Record(void* texts, const char* text) {
    static_cast<std::vector<std::string>*>(texts)->emplace_back(text);
  }

  static ::testing::AssertionResult Judge(int result) {
    return ::testing::AssertionResult(result == 0) << LastError().detail;
  }
};

}  // namespace ravelo::test
