// pellix-scan SOURCE FLAGS LANGUAGE: makes scanned pages small (kPellixMrc) and pages without text
// searchable (kPellixSearchable). All else in the document stays as it is.
#include <fmt/core.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <map>

#include "companions/pellix/common/helper.h"
#include "companions/pellix/pdf/document.h"
#include "companions/pellix/pdf/rendering.h"
#include "companions/pellix/scan/mixed_raster.h"
#include "companions/pellix/scan/text_layer.h"
#include "companions/pellix/scan/work_share.h"
#include "ravelo/pellix.h"

namespace ravelo::pellix {
namespace {

struct Request {
  std::string source;
  int flags;
  std::string language;
};

// Pixels are worked on by other threads; only the main thread touches the document.
class ScanConverter {
 public:
  ScanConverter(QPDF& pdf, const Request& request)
      : request_(request), pages_(pdf.getAllPages()), share_(WorkShare::OfThisMachine()) {}

  // Whether anything was changed.
  bool Convert() {
    for (const Object& page : pages_) {
      for (const PlacedImage& placed : surveys_.emplace_back(SurveyPage(page)).images) {
        ++uses_[placed.image.getObjGen()];
      }
    }
    for (size_t index = 0; index < pages_.size(); ++index) {
      // Results are taken in order, so that progress is told in order. Those that wait behind a
      // slow page stay in memory, so pages at work or waiting are at most twice the cores.
      if (at_work_.size() >= 2 * share_.cores()) FinishOldest();
      Start(index);
      while (!at_work_.empty() && IsDone(at_work_.front())) FinishOldest();
    }
    while (!at_work_.empty()) FinishOldest();
    LayerTexts();
    return changed_;
  }

 private:
  struct Work {
    size_t index;
    std::future<std::string> text;
    std::future<std::optional<MixedRaster>> layers;
  };

  static std::string ImagePdf(size_t index) { return fmt::format("image-{}.pdf", index + 1); }

  static bool IsDone(const Work& work) {
    const auto is_done = [](const auto& future) {
      return !future.valid() ||
             future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    };
    return is_done(work.text) && is_done(work.layers);
  }

  // Calls the function on a thread of its own once the machine has room for its load, and gives
  // the room back as soon as it returns.
  template <typename Function, typename... Arguments>
  auto Launch(const PageLoad& load, Function function, Arguments... arguments) {
    return std::async(std::launch::async,
                      [ticket = share_.Take(load), function, arguments...]() mutable {
                        const WorkShare::Ticket held = std::move(ticket);
                        return function(arguments...);
                      });
  }

  void Start(size_t index) {
    const PageSurvey& survey = surveys_[index];
    Work work{index};
    const bool is_blank = survey.images.empty() && !survey.has_other_marks;
    if ((request_.flags & kPellixSearchable) && !survey.has_text && !is_blank) {
      const double dots_per_inch = ReadingResolution(survey);
      work.text = Launch(RecognitionLoad(survey, dots_per_inch), RecognizePage, request_.source,
                         static_cast<int>(index) + 1, dots_per_inch, request_.language,
                         ScanAsDrawn(survey, dots_per_inch));
    }
    // A picture that other pages show too would stay in the file beside its layers.
    const PlacedImage* scan = survey.Scan();
    if ((request_.flags & kPellixMrc) && scan && uses_[scan->image.getObjGen()] == 1 &&
        SuitsMixedRaster(*scan)) {
      WriteImagePdf(scan->image, ImagePdf(index));
      work.layers =
          Launch(MixedRasterLoad(*scan), MakeMixedRaster, ImagePdf(index), scan->DotsPerInch());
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
      // Texts are laid while other pages are still being read, unless pictures are replaced:
      // a text gives its page a copy of shared resources, which must not keep old pictures alive.
      if (!(request_.flags & kPellixMrc)) LayerTexts();
    }
  }

  void LayerTexts() {
    for (const auto& [index, text_pdf] : texts_) {
      changed_ |= text_layers_.Add(pages_[index], surveys_[index], text_pdf);
    }
    texts_.clear();
  }

  const Request& request_;
  const std::vector<Object> pages_;
  std::vector<PageSurvey> surveys_;
  std::map<QPDFObjGen, int> uses_;
  WorkShare share_;
  std::deque<Work> at_work_;
  std::map<size_t, std::string> texts_;
  TextLayers text_layers_;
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
