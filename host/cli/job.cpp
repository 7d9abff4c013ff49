/*
 * Runs one batch job and answers the module's callbacks from the state of a Job. Run fills in the
 * sources, and StartJob then calls back for settings, paths, passwords and messages. GetDestPath
 * records the current source and destination, which OnMessage and Subject later use to say which
 * file an error is about. Failures in callbacks gather in failed_, which Run reads at the end.
 */
#include "host/cli/job.h"

#include <fmt/core.h>

#include <cctype>
#include <memory>

#include "host/cli/interruption.h"
#include "host/cli/reasons.h"
#include "platform/text.h"

namespace ravelo::cli {
namespace {

Job& Self(void* context) { return *static_cast<Job*>(context); }

// Where a message names the path, as a word of its own; the last such place, since messages
// name their file after what they say of it.
size_t FindNamed(std::string_view text, std::string_view path) {
  // A path at the very start does not count, since a space must stand before it. In "cannot open
  // ba.pdf" the path "a.pdf" is found at 13, but "b" precedes it, so the search goes on to the
  // left.
  for (size_t at = text.rfind(path); !path.empty() && at != text.npos && at > 0;
       at = text.rfind(path, at - 1)) {
    const size_t end = at + path.size();
    if (text[at - 1] == ' ' && (end == text.size() || text[end] == ' ' || text[end] == ',')) {
      return at;
    }
  }
  return text.npos;
}

}  // namespace

const BatchInterface& Batch() { return *GetBatchInterface(u"batchperform"); }

// Nothing resets the counts, sources_ or failed_, so a Job serves for one run.
bool Job::Run(const std::vector<std::u16string>& sources, Destinations destinations) {
  destinations_ = std::move(destinations);
  source_count_ = sources.size();
  for (const std::u16string& source : sources) sources_.push_back(WideToUtf8(source));

  // Declared before the job, so the parameters are still there when the job is destroyed.
  const BatchJobParamsEx params = Callbacks();
  const std::unique_ptr<BatchJob, void (*)(BatchJob*)> job(Batch().CreateJobEx(&params),
                                                           Batch().DestroyJob);
  for (const std::u16string& source : sources) Batch().AddFile(job.get(), source.c_str());
  // StartJob must come first in this test, because the callbacks that set failed_ run during it.
  return Batch().StartJob(job.get()) && !failed_;
}

// The lambdas capture nothing, so they convert to plain function pointers and reach the Job
// through the context. The Job must therefore stay at its address while the job runs.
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
      .pfnOnFileDone =
          [](const char16_t* result, void* self) {
            ++Self(self).results_;
            Self(self).console_.Result(WideToUtf8(result));
          },
      .pfnOnReport =
          [](const char16_t* text, const char16_t*, int, void* self) {
            if (text) Self(self).OnMessage(WideToUtf8(text));
          },
      .pfnOnJobEndEx = [](int status, void* self) { Self(self).failed_ |= status != kStatusDone; },
  };
}

void Job::GetDestPath(char16_t* path, int capacity, const std::u16string& source) {
  // In the joining modes current_source_ stays empty, which makes Subject search the message for a
  // name instead.
  if (settings_.Mode == kModeEachFile) {
    current_source_ = WideToUtf8(source);
    console_.SetCounter(fmt::format("[{}/{}] ", ++sources_begun_, source_count_));
  }
  const std::u16string destination = destinations_(source);
  destination_ = WideToUtf8(destination);
  if (destination.empty()) {
    console_.Error(WithLastError(WideToUtf8(source)));
  } else if (!CopyToField({path, static_cast<size_t>(capacity)}, destination)) {
    console_.Error(fmt::format("{}: a result's path may have at most {} characters",
                               WideToUtf8(destination), capacity - 1));
  } else {
    return;
  }
  // Both failures end here: the module gets an empty path, and Run returns false even if StartJob
  // succeeds.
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
  // A refused password is noted for passwords_ and then shown as a mere status, not as an error.
  if (code == kWrongPassword) passwords_.NoteRefusal();
  if (code == 0 || code == kWrongPassword) {
    console_.Status(text);
    return;
  }
  // Every error line names its file first. A message that ends with the file only says that
  // something failed with it, which the reason says better; another says "it" for the file.
  const std::string subject = Subject(text);
  if (subject.empty() || text.empty()) return console_.Error(WithLastError(text));
  std::string sentence = text;
  // With the subject "a.doc", "Cannot read a.doc, skipped" becomes "a.doc: cannot read it,
  // skipped", while "Cannot open a.doc" shrinks to "a.doc" and the reason. The destination is
  // tried only if the subject is not named, and one name at most is replaced.
  for (const std::string& named : {subject, destination_}) {
    if (const size_t at = FindNamed(sentence, named); at != sentence.npos) {
      if (at + named.size() == sentence.size()) return console_.Error(WithLastError(subject));
      sentence.replace(at, named.size(), "it");
      break;
    }
  }
  // The cast matters for UTF-8 text: tolower is undefined for a negative char other than EOF.
  sentence[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(sentence[0])));
  console_.Error(WithLastError(subject + ": " + sentence));
}

// The source that the message is about, or else the result.
std::string Job::Subject(const std::string& text) const {
  if (!current_source_.empty()) return current_source_;
  const std::string* named = nullptr;
  for (const std::string& source : sources_) {
    // The longest match wins, since paths may hold spaces: "cannot open b a.pdf" names both
    // "a.pdf" and "b a.pdf" as words, and the second is meant.
    if (FindNamed(text, source) != text.npos && (!named || source.size() > named->size())) {
      named = &source;
    }
  }
  // This may still be empty before the first destination is set; OnMessage then prints the message
  // as it came.
  return named ? *named : destination_;
}

}  // namespace ravelo::cli
