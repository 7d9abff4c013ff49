// pellix-scan SOURCE FLAGS LANGUAGE: makes scanned pages small (kPellixMrc) and pages without text
// searchable (kPellixSearchable). All else in the document stays as it is.
#include <fmt/core.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <future>
#include <map>
#include <thread>

#include "companions/pellix/common/helper.h"
#include "companions/pellix/pdf/document.h"
#include "companions/pellix/pdf/rendering.h"
#include "companions/pellix/scan/mixed_raster.h"
#include "companions/pellix/scan/text_layer.h"
#include "ravelo/pellix.h"

namespace ravelo::pellix {
namespace {

// Each page at work takes some hundred megabytes.
constexpr unsigned kMaxPagesAtWork = 4;

struct Request {
  std::string source;
  int flags;
  std::string language;
};

// Pixels are worked on by other threads; only the main thread touches the document.
class ScanConverter {
 public:
  ScanConverter(QPDF& pdf, const Request& request) : request_(request), pages_(pdf.getAllPages()) {}

  // Whether anything was changed.
  bool Convert() {
    for (const Object& page : pages_) {
      for (const PlacedImage& placed : surveys_.emplace_back(SurveyPage(page)).images) {
        ++uses_[placed.image.getObjGen()];
      }
    }
    const size_t limit = std::clamp(std::thread::hardware_concurrency(), 1U, kMaxPagesAtWork);
    for (size_t index = 0; index < pages_.size(); ++index) {
      if (at_work_.size() == limit) FinishOldest();
      Start(index);
    }
    while (!at_work_.empty()) FinishOldest();

    // A text gives its page a copy of shared resources, which must not keep the old pictures alive.
    TextLayers text_layers;
    for (const auto& [index, text_pdf] : texts_) {
      changed_ |= text_layers.Add(pages_[index], surveys_[index], text_pdf);
    }
    return changed_;
  }

 private:
  struct Work {
    size_t index;
    std::future<std::string> text;
    std::future<std::optional<MixedRaster>> layers;
  };

  static std::string ImagePdf(size_t index) { return fmt::format("image-{}.pdf", index + 1); }

  void Start(size_t index) {
    const PageSurvey& survey = surveys_[index];
    Work work{index};
    const bool is_blank = survey.images.empty() && !survey.has_other_marks;
    if ((request_.flags & kPellixSearchable) && !survey.has_text && !is_blank) {
      work.text = std::async(std::launch::async, RecognizePage, request_.source, index + 1,
                             ReadingResolution(survey), request_.language);
    }
    // A picture that other pages show too would stay in the file beside its layers.
    const PlacedImage* scan = survey.Scan();
    if ((request_.flags & kPellixMrc) && scan && uses_[scan->image.getObjGen()] == 1 &&
        SuitsMixedRaster(*scan)) {
      WriteImagePdf(scan->image, ImagePdf(index));
      work.layers =
          std::async(std::launch::async, MakeMixedRaster, ImagePdf(index), scan->DotsPerInch());
    }
    if (work.text.valid() || work.layers.valid()) at_work_.push_back(std::move(work));
  }

  void FinishOldest() {
    auto [index, text, layers] = std::move(at_work_.front());
    at_work_.pop_front();
    if (layers.valid()) {
      ReportProgress(fmt::format("Compressing page {} of {}", index + 1, pages_.size()));
      if (const auto made = layers.get()) changed_ |= ReplaceScan(*surveys_[index].Scan(), *made);
      std::filesystem::remove(ImagePdf(index));
    }
    if (text.valid()) {
      ReportProgress(fmt::format("Recognising text on page {} of {}", index + 1, pages_.size()));
      texts_[index] = text.get();
    }
  }

  const Request& request_;
  const std::vector<Object> pages_;
  std::vector<PageSurvey> surveys_;
  std::map<QPDFObjGen, int> uses_;
  std::deque<Work> at_work_;
  std::map<size_t, std::string> texts_;
  bool changed_ = false;
};

}  // namespace
}  // namespace ravelo::pellix

int main(int argc, char** argv) {
  using namespace ravelo::pellix;
  return HelperMain(argc, argv, 3, [](const std::vector<std::string>& arguments) {
    const Request request{arguments[0], std::stoi(arguments[1]), arguments[2]};
    RewritePdf(request.source, [&](QPDF& pdf) { return ScanConverter(pdf, request).Convert(); });
  });
}
