/*
 * Checks what a host meets when it binds to the library: the exported names, the lookup of the
 * interface and the arguments that are refused. The first test inspects the built module with nm
 * and ldd, while the others call the interface in this process. RecordingHost::Batch comes first
 * wherever the lookup is to succeed.
 */
#include <sstream>

#include "ravelo/errors.h"
#include "tests/support/programs.h"
#include "tests/support/recording_host.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using ::testing::Not;
using Binding = Sandbox;

constexpr char kModule[] = RAVELO_BUILD_FOLDER "/lib/libravelo.so";

TEST_F(Binding, TheModuleExportsPlainNamesAndHasNoPdfLibrary) {
  // The pattern must match each whole name, so a mangled C++ name fails by its underscore or
  // digits.
  std::istringstream names(RunProgram({"nm", "-D", "--defined-only", "-j", kModule}).out);
  int count = 0;
  for (std::string name; names >> name; ++count) EXPECT_THAT(name, MatchesRegex("[A-Z][A-Za-z]+"));
  // Without this, an empty list from nm would pass with nothing checked.
  EXPECT_GT(count, 0);
  EXPECT_THAT(RunProgram({"ldd", kModule}).out, Not(HasSubstr("qpdf")));
}

// Each test is a process of its own, so this one begins unbound.
TEST_F(Binding, TheInterfaceIsHandedOutOnceBound) {
  // Must come before RecordingHost::Batch, after which the lookup succeeds.
  EXPECT_EQ(GetBatchInterface(u"batchperform"), nullptr);
  EXPECT_THAT(RaveloLastErrorDetail(), HasSubstr("BatchInitial"));
  EXPECT_NE(RecordingHost::Batch().CreateJobEx, nullptr);
}

TEST_F(Binding, TheInterfaceIsFoundByItsNameInAnyCase) {
  const BatchInterface* batch = &RecordingHost::Batch();
  EXPECT_EQ(GetBatchInterface(u"BatchPerform"), batch);
  // Case is ignored, but a trailing space is not.
  EXPECT_EQ(GetBatchInterface(u"batchperform "), nullptr);
  EXPECT_EQ(GetBatchInterface(nullptr), nullptr);

  // A second release and a null table must leave the interface obtained earlier usable.
  BatchRelease();
  BatchRelease();
  BatchInitial(nullptr);
  EXPECT_TRUE(batch->IsFileSupported(u".Pdf"));
  EXPECT_TRUE(batch->IsFileSupported(u"/in/a.CPY"));
  EXPECT_FALSE(batch->IsFileSupported(u"/in/a.eps"));
  EXPECT_FALSE(batch->IsFileSupported(u""));
  EXPECT_FALSE(batch->IsFileSupported(nullptr));
}

TEST_F(Binding, AJobNeedsEveryCallbackButProgress) {
  const BatchInterface& batch = RecordingHost::Batch();
  BatchJobParamsEx params = RecordingHost().Params();
  params.pfnOnProgress = nullptr;
  BatchJob* job = batch.CreateJobEx(&params);
  EXPECT_NE(job, nullptr);
  batch.DestroyJob(job);

  // Progress is still null here, so the password callback is the one whose absence makes the
  // difference.
  params.pfnGetPassword = nullptr;
  EXPECT_EQ(batch.CreateJobEx(&params), nullptr);
  EXPECT_EQ(batch.CreateJobEx(nullptr), nullptr);
  EXPECT_EQ(batch.CreateJob(nullptr), nullptr);
  EXPECT_FALSE(batch.StartJob(nullptr));
}

}  // namespace
}  // namespace ravelo::test
