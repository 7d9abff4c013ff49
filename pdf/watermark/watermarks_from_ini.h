#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "pdf/watermark/watermark_list.h"
#include "platform/last_error.h"
#include "platform/scoped_path.h"

namespace ravelo {

// What a setting set adds to the item that it chooses.
struct WatermarkChoices {
  bool behind;
  bool firstPageOnly;
  int opacity;  // Per cent.
};

// The pictures that watermarks take from files other than PDFs, each converted to a PDF once and
// kept as long as the object lives, so that a job decodes a picture once for all its files. A
// picture that cannot be converted is remembered with its reason.
class WatermarkPictures {
 public:
  // The PDF of the picture, or an empty path with the reason in the last error.
  const std::u16string& Convert(const std::u16string& picture);

 private:
  struct Converted {
    ScopedPath pdf;
    Error failure;
  };
  std::map<std::u16string, Converted> converted_;
};

// What a run finds of the pages that its watermarks take from other files: whether each can be
// copied, and if not why. A page that cannot be (one whose content is too long to be read whole,
// say) is found out once, and not again for each file that is stamped. Used by one thread at a
// time.
class WatermarkSources {
 public:
  // The reason, with the file's name, when the page is known not to be copied.
  const Error* KnownFailure(const std::u16string& path, int page, bool marked_area_only) const;
  // False, with the reason in the last error, when the page cannot be copied. Copies it the first
  // time that it is asked for.
  bool CanCopy(const std::u16string& path, PDDoc source, int page, bool marked_area_only);

 private:
  using Key = std::tuple<std::u16string, int, bool>;
  std::map<Key, Error> verdicts_;  // Code 0 for a page that can be copied.
};

// What a run learns of the files that its watermarks take pictures and pages from, for all the
// documents that it stamps.
struct WatermarkFiles {
  WatermarkPictures pictures;
  WatermarkSources sources;
};

// Stamps the document with an item of a watermark list file, and answers whether there is such an
// item; if not, the last error says so. A value that is out of range is ignored. A watermark that
// cannot be made is left out, and `on_left_out` is called with the reason in the last error.
bool ApplyWatermarksFromIni(WatermarkList& list, PDDoc document, std::u16string_view ini,
                            int section, const WatermarkChoices& choices, WatermarkFiles& files,
                            const std::function<void()>& on_left_out);

}  // namespace ravelo
