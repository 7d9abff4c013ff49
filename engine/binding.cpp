// What happens between the loading and the unloading of the module.
#include "engine/batch_interface.h"
#include "engine/job_run.h"
#include "environment/resource_modules.h"
#include "environment/siblings.h"
#include "pdf/host/tables.h"
#include "platform/helper.h"
#include "platform/last_error.h"
#include "platform/text.h"

namespace ravelo {
namespace {

// Holds the language and skin modules while the module is loaded. A missing one is no obstacle.
class CRaveloApp {
 public:
  CRaveloApp() { InitInstance(); }
  ~CRaveloApp() { ExitInstance(); }

 private:
  static void InitInstance() {
    GetResourceModule();
    GetSkinModule();
  }
  static void ExitInstance() { ReleaseResourceModules(); }
};

const CRaveloApp application;

constinit BatchInterface batch_interface{};

}  // namespace
}  // namespace ravelo

void BatchInitial(const CoreTable* core) {
  // Running jobs read the tables.
  if (ravelo::AnyJobRuns()) {
    ravelo::SetLastError(ravelo::kInvalidParameter, "jobs are running, which use the tables");
    return;
  }
  if (core) ravelo::host::Bind(*core);
  ravelo::batch_interface = ravelo::kBatchEntries;
  ravelo::GetPellixModule();
  ravelo::GetDorvikModule();
  ravelo::CheckResourceModules();
}

void BatchRelease() {
  ravelo::WaitForWorkers();  // They may be using the sibling modules.
  ravelo::ReleaseSiblingModules();
  // A host may go on for long without converting; one that is busy serves someone else.
  ravelo::EndIdleHelpers();
}

const BatchInterface* GetBatchInterface(const char16_t* name) {
  if (!ravelo::EqualsIgnoreCase(ravelo::TextOrEmpty(name), u"batchperform")) return nullptr;
  if (!ravelo::batch_interface.CreateJobEx) {
    ravelo::SetLastError(ravelo::kInvalidParameter, "the module is not bound: call BatchInitial");
    return nullptr;
  }
  return &ravelo::batch_interface;
}
