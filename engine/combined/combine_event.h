// Turns what the merge engine reports into a job's messages and password requests.
#pragma once

#include <string>

#include "engine/combined/merge_pairs.h"
#include "pdf/merge/merge_list.h"

namespace ravelo {

// A path is that of a temporary PDF.
class IPDFCombineEvent {
 public:
  virtual void OnStart() = 0;
  virtual void OnFileStart(const std::u16string& path) = 0;
  virtual void OnFileEnd() = 0;
  virtual void OnFinish() = 0;
  virtual void OnCancel() = 0;
  // Answers whether to go on without that file.
  virtual bool OnOpenFailed(const std::u16string& path) = 0;
  virtual Password GetPassword(const std::u16string& path) = 0;
  virtual void OnPasswordFailed(const std::u16string& path) = 0;

 protected:
  ~IPDFCombineEvent() = default;
};

class PDFCombineEvent final : public IPDFCombineEvent {
 public:
  PDFCombineEvent(const CBatchJob& job, MergePairs& pairs) : job_(job), pairs_(pairs) {}

  void OnStart() override {}
  void OnFileStart(const std::u16string& path) override;
  void OnFileEnd() override {}
  void OnFinish() override {}
  void OnCancel() override {}
  bool OnOpenFailed(const std::u16string& path) override;
  Password GetPassword(const std::u16string& path) override;
  void OnPasswordFailed(const std::u16string& path) override;

 private:
  const CBatchJob& job_;
  MergePairs& pairs_;
};

// A table whose procedures forward to the sink.
CombineEventTable MakeCombineEventTable(IPDFCombineEvent& sink);

}  // namespace ravelo
