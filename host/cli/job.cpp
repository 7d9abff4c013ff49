#include "host/cli/job.h"

#include <fmt/core.h>

#include <memory>

#include "host/cli/interruption.h"
#include "host/cli/reasons.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

Job& Self(void* context) { return *static_cast<Job*>(context); }

}  // namespace

const BatchInterface& Batch() { return *GetBatchInterface(u"batchperform"); }

bool Job::Run(const std::vector<std::u16string>& sources, Destinations destinations) {
  destinations_ = std::move(destinations);
  source_count_ = sources.size();

  const BatchJobParamsEx params = Callbacks();
  const std::unique_ptr<BatchJob, void (*)(BatchJob*)> job(Batch().CreateJobEx(&params),
                                                           Batch().DestroyJob);
  for (const std::u16string& source : sources) Batch().AddFile(job.get(), source.c_str());
  return Batch().StartJob(job.get()) && !failed_;
}

BatchJobParamsEx Job::Callbacks() {
  return {
      .context = this,
      .pfnRunInThread = [](void*) { return false; },
      .pfnJobState = [](void*) { return false; },
      .pfnGetSettings = [](BatchJobSettings*, void* self) -> const BatchJobSettings* {
        return &Self(self).settings_;
      },
      .pfnGetDestPath = [](char16_t* path, int capacity, const char16_t* source,
                           void* self) { Self(self).GetDestPath(path, capacity, source); },
      .pfnGetPassword = [](char* buffer, int size, const char16_t* document, void* self) -> int {
        return Self(self).GetPassword(buffer, size, document);
      },
      .pfnIsCancelled = [](void*) { return WasInterrupted(); },
      .pfnOnFileDone = [](const char16_t* result,
                          void* self) { Self(self).console_.Result(WideToUtf8(result)); },
      .pfnOnReport =
          [](const char16_t* text, const char16_t*, int, void* self) {
            if (text) Self(self).OnMessage(WideToUtf8(text));
          },
      .pfnOnJobEndEx = [](int status, void* self) { Self(self).failed_ |= status != kStatusDone; },
  };
}

void Job::GetDestPath(char16_t* path, int capacity, const std::u16string& source) {
  if (settings_.Mode == kModeEachFile) {
    current_source_ = WideToUtf8(source);
    console_.SetCounter(fmt::format("[{}/{}] ", ++sources_begun_, source_count_));
  }
  const std::u16string destination = destinations_(source);
  if (destination.empty()) {
    console_.Error(WithLastError(WideToUtf8(source)));
  } else if (!CopyToField({path, static_cast<size_t>(capacity)}, destination)) {
    console_.Error(fmt::format("{}: a result's path may have at most {} characters",
                               WideToUtf8(destination), capacity - 1));
  } else {
    return;
  }
  path[0] = 0;
  failed_ = true;
}

bool Job::GetPassword(char* buffer, int size, const char16_t* document) {
  console_.ClearProgress();
  const std::optional<std::string> password = passwords_.Next(WideToUtf8(document));
  if (password) CopyToField({buffer, static_cast<size_t>(size)}, *password);
  return password.has_value();
}

void Job::OnMessage(const std::string& text) {
  const uint32_t code = GetLastError();
  if (code == kWrongPassword) passwords_.NoteRefusal();
  if (code == 0 || code == kWrongPassword) {
    console_.Status(text);
  } else if (current_source_.empty() || text.find(' ' + current_source_) != text.npos) {
    console_.Error(WithLastError(text));
  } else {
    console_.Error(WithLastError(current_source_ + ": " + text));
  }
}

}  // namespace ravelo::cli
