/*
 * Merges the listed files into a new document, one after another or as layers. The two public ways
 * differ in the steps they pass to Merge: one adds an open source, the other, which may be absent,
 * completes the result. Run opens the sources in turn, reports events and catches host errors for
 * each source, so one bad file need not end the merge. Attachments are gathered on the way and
 * written at the end.
 */
#include "pdf/merge/merge_list.h"

#include "pdf/merge/attachment_list.h"
#include "pdf/merge/layer_merge.h"

namespace ravelo {
namespace {

// Holds references only, so it must not be used beyond the AddSource call that makes it.
struct PasswordContext {
  const CombineEventTable& events;
  const std::u16string& path;
};

Password MergePasswordThunk(void* context) {
  const auto& [events, path] = *static_cast<PasswordContext*>(context);
  return events.GetPassword ? events.GetPassword(events.context, path.c_str()) : std::nullopt;
}

void MergePasswordFailedThunk(void* context) {
  const auto& [events, path] = *static_cast<PasswordContext*>(context);
  if (events.PasswordFailed) events.PasswordFailed(events.context, path.c_str());
}

}  // namespace

class MergeList::Run {
 public:
  Run(PDDoc result, const CombineEventTable& events, const Steps& steps)
      : result_(result), events_(events), steps_(steps) {}

  void AddSources(const std::vector<std::u16string>& paths) {
    for (const std::u16string& path : paths) {
      // First means first in the list, by address, so a path that occurs twice is no problem. If
      // the first file fails, no other takes its role.
      if (AddSource(path, &path == paths.data())) continue;
      // Also reached when a source was opened but could not be added. Without a handler the merge
      // goes on; a false answer ends the loop, but Finish still runs on what is in.
      if (events_.OnOpenFailed && !events_.OnOpenFailed(events_.context, path.c_str())) break;
    }
  }

  bool Finish() {
    ASInt32 pages = 0;
    const bool finished = CatchHostError([&] {
      // Must come before the count: with layers, this step is what creates the pages.
      if (steps_.finish) steps_.finish(result_);
      attachments_.WriteTo(CosDocument(result_));
      pages = host::PDDocGetNumPages(result_);
    });
    // After a host error the second half is skipped, so MERGE_E_NO_FILES does not replace that
    // error.
    return finished && (pages > 0 || Fail(MERGE_E_NO_FILES));
  }

 private:
  bool AddSource(const std::u16string& path, bool is_first) {
    PasswordContext context{events_, path};
    const PdfDocument source =
        OpenPdfWithPasswordProcs(path, MergePasswordThunk, MergePasswordFailedThunk, &context);
    // Returns before OnFileStart, so that each start event is matched by an end event.
    if (!source) return false;

    if (events_.OnFileStart) events_.OnFileStart(events_.context, path.c_str());
    bool added = false;
    CatchHostError([&] {
      // Nothing may fail once the pages are in.
      const std::vector<Attachment> files = CopyEmbeddedFiles(result_, source.get());
      added = steps_.add(result_, source.get(), is_first);
      // The result lists no attachment before Finish, so a source that could not be added leaves
      // none behind in the list.
      if (added) attachments_.Add(files);
    });
    // Set up before the handler runs, so that the source's error outlasts whatever the handler
    // does.
    const LastErrorKeeper keeper;
    if (events_.OnFileEnd) events_.OnFileEnd(events_.context);
    return added;
  }

  PDDoc result_;
  const CombineEventTable& events_;
  const Steps& steps_;
  AttachmentList attachments_;
};

bool MergeList::AddMergeFile(std::u16string path) {
  if (path.empty()) return Fail(MERGE_E_INVALID_ARG);
  paths_.push_back(std::move(path));
  return true;
}

PdfDocument MergeList::MergeFiles(const CombineEventTable* events, bool bookmark_files) {
  const auto insert_pages = [&](PDDoc result, PDDoc source, bool) {
    host::PDDocInsertPages(result, source,
                           bookmark_files ? kPDInsertUnderFileBookmark : kPDInsertPlain);
    // Failure to insert arrives as a host error, which AddSource catches and counts as not added.
    return true;
  };
  return Merge(events, {.add = insert_pages});
}

PdfDocument MergeList::MergeFilesAsLayers(std::string_view placement, bool repeat_last_page,
                                          const CombineEventTable* events) {
  // The steps hold a pointer to this object, which must live until Merge returns.
  CMerge merge(LayerAlignment::Parse(placement), repeat_last_page);
  return Merge(events, {.add = std::bind_front(&CMerge::MergeDocs, &merge),
                        .finish = std::bind_front(&CMerge::Finish, &merge)});
}

PdfDocument MergeList::Merge(const CombineEventTable* given_events, const Steps& steps) {
  // An event handler may call back into this list during a merge; busy_ turns that call away
  // without touching the list.
  if (paths_.empty() || busy_) {
    SetLastError(busy_ ? MERGE_E_BUSY : MERGE_E_NO_FILES);
    return nullptr;
  }
  PdfDocument result;
  // Comes before busy_ is set, so this early return does not leave the list locked.
  if (!CatchHostError(MERGE_E_CREATE_DOC, [&] { result.reset(host::PDDocCreate()); })) {
    return nullptr;
  }

  busy_ = true;
  const CombineEventTable events = given_events ? *given_events : CombineEventTable();
  if (events.OnStart) events.OnStart(events.context);
  Run run(result.get(), events, steps);
  run.AddSources(std::vector(paths_));  // A copy: an event may add to the list.
  if (!run.Finish()) result.reset();
  busy_ = false;

  const LastErrorKeeper keeper;
  if (events.OnFinish) events.OnFinish(events.context);
  // Cleared after the last event, so paths that handlers added during the merge go too. The early
  // returns above keep the list.
  paths_.clear();
  return result;
}

}  // namespace ravelo
