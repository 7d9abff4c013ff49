// The sources of a combined result, each as a temporary PDF.
#pragma once

#include <string>
#include <vector>

#include "engine/batch_job.h"
#include "platform/scoped_path.h"

namespace ravelo {

struct MergePair {
  std::u16string source;
  std::u16string pdf;
};

// The PDFs lie in a folder of their own, out of the reach of other jobs, and go with this object.
class MergePairs {
 public:
  explicit MergePairs(CBatchJob& job) : job_(job) {}

  // Converts or copies the source. One that fails is left out.
  void Add(const std::u16string& source);

  // Tells the host that the source is not in the result; the last error is the reason.
  void LeaveOut(const std::u16string& source);
  // Whether that file is a source that was left out.
  bool IsLeftOut(const std::u16string& path) const;

  const std::vector<MergePair>& list() const { return pairs_; }

  // The path itself when it is none of the PDFs.
  std::u16string SourceOf(const std::u16string& pdf) const;

 private:
  std::u16string MakeTempPdfPath(const std::u16string& source);
  void NoteLeftOut(const std::u16string& source);

  CBatchJob& job_;
  ScopedPath folder_;
  int numbered_folders_ = 0;
  std::vector<MergePair> pairs_;
  std::vector<std::u16string> left_out_;
};

}  // namespace ravelo
