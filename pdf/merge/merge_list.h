// Joining PDF files into one: page after page, or each on a layer of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/document/open.h"

namespace ravelo {

// How a merge reports, on the thread that runs it. Any procedure may be null.
struct CombineEventTable {
  uint32_t size = sizeof(CombineEventTable);
  void* context = nullptr;
  void (*OnStart)(void* context) = nullptr;
  void (*OnFileStart)(void* context, const char16_t* path) = nullptr;
  void (*OnFileEnd)(void* context) = nullptr;
  void (*OnFinish)(void* context) = nullptr;
  void (*OnCancel)(void* context) = nullptr;  // A merge runs to its end, and never calls it.
  // The file is left out, as it did not open or could not be merged; the last error says why. The
  // answer is whether to go on with the next file.
  bool (*OnOpenFailed)(void* context, const char16_t* path) = nullptr;
  Password (*GetPassword)(void* context, const char16_t* path) = nullptr;
  bool (*PasswordFailed)(void* context, const char16_t* path) = nullptr;
};

// The sources of a merge. One thread at a time may use a list, and one source at a time is open.
//
// A merge makes a new document of the sources that it can use, with their attached files, and
// leaves the list empty. The answer is null, with the last error set, when that document would have
// no page. `events` may be null.
class MergeList {
 public:
  bool AddMergeFile(std::u16string path);

  // With `bookmark_files`, each source's bookmarks hang under one that is named after its file.
  PdfDocument MergeFiles(const CombineEventTable* events, bool bookmark_files);

  // See LayerAlignment for the placement. With `repeat_last_page`, a source that is shorter than
  // the others shows its last page on the pages that remain.
  PdfDocument MergeFilesAsLayers(std::string_view placement, bool repeat_last_page,
                                 const CombineEventTable* events);

 private:
  class Run;

  // What sets the two kinds of merge apart. Either may throw a HostError.
  struct Steps {
    // Adds the whole source or nothing.
    std::function<bool(PDDoc result, PDDoc source, bool is_first)> add;
    std::function<void(PDDoc result)> finish;
  };

  PdfDocument Merge(const CombineEventTable* events, const Steps& steps);

  std::vector<std::u16string> paths_;
  bool busy_ = false;
};

}  // namespace ravelo
