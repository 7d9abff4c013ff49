// A host that loads the module itself, and unloads it again once it has released it.
#include <dlfcn.h>
#include <sched.h>

#include <array>
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/text.h"
#include "ravelo/batch.h"
#include "ravelo/pdf_host.h"
#include "tests/support/programs.h"
#include "tests/support/sample_pdf.h"
#include "tests/support/sandbox.h"

namespace ravelo::test {
namespace {

using ::testing::ElementsAre;

// On one core the host, once woken, runs at once, while a worker that has told of its end may not
// yet have left the module's code: what the module does about that is then seen.
class Unloading : public Sandbox {
 protected:
  Unloading() {
    sched_getaffinity(0, sizeof earlier_cores_, &earlier_cores_);
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
  }
  ~Unloading() override { sched_setaffinity(0, sizeof earlier_cores_, &earlier_cores_); }

 private:
  cpu_set_t earlier_cores_;
};

constexpr char kModule[] = RAVELO_BUILD_FOLDER "/lib/libravelo.so";
constexpr int kRounds = 20;

// Each job ends in another way: destroyed by the host, which waits; by itself, after its run; or by
// its last callback, from which nothing is waited for.
enum class Ending { kByHost, kByItself, kByLastCallback };

struct Conversion {
  Ending ending;
  std::u16string results;  // The folder.
  const BatchInterface* batch = nullptr;
  BatchJob* job = nullptr;
  std::atomic<int> status = 99;
};

Conversion& Self(void* context) { return *static_cast<Conversion*>(context); }

BatchJobParamsEx ParamsFor(Conversion& conversion) {
  BatchJobParamsEx params{.context = &conversion};
  params.pfnRunInThread = [](void*) { return true; };
  // Asked before and after the run; only the second answer counts.
  params.pfnJobState = [](void* context) { return Self(context).ending == Ending::kByItself; };
  params.pfnGetSettings = [](BatchJobSettings* buffer, void*) -> const BatchJobSettings* {
    *buffer = {.SetData = {.PdfVersion = kPdf17}};
    return buffer;
  };
  params.pfnGetDestPath = [](char16_t* path, int capacity, const char16_t* source, void* context) {
    CopyToField({path, static_cast<size_t>(capacity)},
                Self(context).results + u"/" + GetFileTitleFromPath(source) + u".pdf");
  };
  params.pfnGetPassword = [](char*, int, const char16_t*, void*) { return 0; };
  params.pfnIsCancelled = [](void*) { return false; };
  params.pfnOnFileDone = [](const char16_t*, void*) {};
  params.pfnOnReport = [](const char16_t*, const char16_t*, int, void*) {};
  params.pfnOnJobEndEx = [](int status, void* context) {
    Conversion& ended = Self(context);
    ended.status = status;
    if (ended.ending == Ending::kByLastCallback) ended.batch->DestroyJob(ended.job);
  };
  return params;
}

template <typename Function>
Function* Find(void* module, const char* name) {
  return reinterpret_cast<Function*>(dlsym(module, name));
}

TEST_F(Unloading, ThreadsHaveLeftTheModuleWhenItsReleaseReturns) {
  Write("a.pdf", SamplePdf({"first"}));
  // Its road has threads of its own, which look at the next pictures.
  ASSERT_EQ(RunProgram({"convert", "-size", "60x40", "plasma:", "b.jpg"}).status, 0);
  const std::vector<std::string> sources = {"a.pdf", "b.jpg"};
  const std::array<std::string, 3> folders = {"host", "itself", "callback"};
  for (const std::string& folder : folders) std::filesystem::create_directories(folder);
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    void* module = dlopen(kModule, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    Find<decltype(BatchInitial)>(module, "BatchInitial")(GetCoreTable());
    const BatchInterface* batch =
        Find<decltype(GetBatchInterface)>(module, "GetBatchInterface")(u"batchperform");
    EXPECT_FALSE(batch->IsFileSupported(u".unknown"));  // The shared converter goes at the unload.

    std::array<Conversion, 3> conversions{{{Ending::kByHost, Wide(folders[0])},
                                           {Ending::kByItself, Wide(folders[1])},
                                           {Ending::kByLastCallback, Wide(folders[2])}}};
    for (Conversion& conversion : conversions) {
      const BatchJobParamsEx params = ParamsFor(conversion);
      conversion.batch = batch;
      conversion.job = batch->CreateJobEx(&params);
      for (const std::string& source : sources) {
        batch->AddFile(conversion.job, Wide(source).c_str());
      }
    }
    for (const Conversion& conversion : conversions) EXPECT_TRUE(batch->StartJob(conversion.job));
    batch->DestroyJob(conversions[0].job);
    Find<decltype(BatchRelease)>(module, "BatchRelease")();
    for (const Conversion& conversion : conversions) EXPECT_EQ(conversion.status, kStatusDone);

    EXPECT_EQ(dlclose(module), 0);
    EXPECT_EQ(dlopen(kModule, RTLD_NOW | RTLD_NOLOAD), nullptr) << "the module is still loaded";
  }
  for (const std::string& folder : folders)
    EXPECT_THAT(List(folder), ElementsAre("a.pdf", "b.pdf"));
}

}  // namespace
}  // namespace ravelo::test
