#include "tests/support/recording_host.h"

#include <fmt/core.h>

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "ravelo/errors.h"
#include "ravelo/pdf_host.h"

namespace ravelo::test {
namespace {

RecordingHost& Self(void* context) { return *static_cast<RecordingHost*>(context); }

}  // namespace

RecordingHost::RecordingHost()
    : destination([](const std::string& source) {
        return "out/" + WideToUtf8(GetFileTitleFromPath(Utf8ToWide(source))) + ".pdf";
      }) {
  CreateFolders(u"out");
}

const BatchInterface& RecordingHost::Batch() {
  static std::once_flag bound;
  std::call_once(bound, [] { BatchInitial(GetCoreTable()); });
  return *GetBatchInterface(u"batchperform");
}

BatchJobParamsEx RecordingHost::Params() {
  BatchJobParamsEx params{.context = this};
  params.pfnRunInThread = [](void* self) { return Self(self).threaded; };
  params.pfnJobState = [](void* self) {
    ++Self(self).job_state_calls_;
    Self(self).on_job_state();
    return Self(self).destroys_itself;
  };
  params.pfnGetSettings = [](BatchJobSettings*, void* self) -> const BatchJobSettings* {
    return Self(self).gives_settings ? &Self(self).settings : nullptr;
  };
  params.pfnGetDestPath = [](char16_t* path, int capacity, const char16_t* source, void* self) {
    CopyToField({path, static_cast<size_t>(capacity)},
                Utf8ToWide(Self(self).destination(WideToUtf8(source))));
  };
  params.pfnGetPassword = [](char* buffer, int size, const char16_t* document, void* self) {
    return Self(self).NextPassword(buffer, size, document);
  };
  params.pfnIsCancelled = [](void* self) { return Self(self).is_cancelled(); };
  params.pfnOnFileDone = [](const char16_t* result, void* self) {
    Self(self).Record("done " + WideToUtf8(result));
  };
  params.pfnOnProgress = [](int code, int value, void* self) {
    Self(self).Record(fmt::format("progress {} {}", code, value));
  };
  params.pfnOnReport = [](const char16_t* text, const char16_t* file, int status, void* self) {
    if (text) return Self(self).Record(WideToUtf8(text));
    const uint32_t error = RaveloLastErrorCode();
    Self(self).Record(fmt::format(
        "report {} {}{}", WideToUtf8(file), status,
        status == kStatusDone && error != 0 ? fmt::format(" (error {:#x})", error) : ""));
  };
  params.pfnOnJobEndEx = [](int status, void* self) {
    Self(self).status_ = status;
    Self(self).Record(fmt::format("end {}", status));
  };
  return params;
}

BatchJob* RecordingHost::CreateJob(const std::vector<std::string>& sources) {
  const BatchJobParamsEx params = Params();
  BatchJob* job = Batch().CreateJobEx(&params);
  for (const std::string& source : sources) Batch().AddFile(job, Utf8ToWide(source).c_str());
  return job;
}

int RecordingHost::Run(const std::vector<std::string>& sources) {
  BatchJob* job = CreateJob(sources);
  Batch().StartJob(job);
  Batch().DestroyJob(job);
  return status_;
}

std::vector<std::string> RecordingHost::events() const {
  const std::lock_guard lock(mutex_);
  return events_;
}

void RecordingHost::Record(const std::string& event) {
  {
    const std::lock_guard lock(mutex_);
    events_.push_back(event);
  }
  on_event(event);
}

int RecordingHost::NextPassword(char* buffer, int size, const char16_t* document) {
  Record("password " + WideToUtf8(document));
  if (passwords.empty()) return 0;
  CopyToField({buffer, static_cast<size_t>(size)}, passwords.front());
  passwords.erase(passwords.begin());
  return 1;
}

}  // namespace ravelo::test
