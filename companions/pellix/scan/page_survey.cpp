/*
 * Walks through a page's content, and that of the forms it draws, to learn which images it shows,
 * where, and what else leaves marks. SurveyPage sets up the box and the starting matrix, and a
 * Surveyor fills in the rest of the one PageSurvey. Its Read follows the saved states and hands
 * other operations to Apply. For a form, Draw calls Read again, so images inside forms are listed
 * with their place on the page.
 */
#include "companions/pellix/scan/page_survey.h"

#include <algorithm>
#include <cmath>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include "companions/pellix/pdf/content.h"

namespace ravelo::pellix {
namespace {

constexpr int kInvisibleText = 3;
// A scan may have been given margins, but a smaller picture is an illustration.
constexpr double kLeastShareOfPage = 0.5;
// Forms can draw themselves, or each other ever more often.
constexpr int kMaxForms = 200;
// Far deeper than viewers go. Beyond it, the states that are saved are not known.
constexpr int kMostSavedStates = 1 << 16;

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::ranges::find(names, name) != names.end();
}

class Surveyor {
 public:
  // What q saves and Q brings back, as far as the survey needs it. The way text is drawn belongs
  // to it, so a Q can make text visible again.
  struct State {
    QPDFMatrix matrix;
    bool text_is_invisible = false;
  };

  explicit Surveyor(PageSurvey& survey) : survey_(survey) {}

  // The state is taken by value, so what a form does to it ends with the form. Content of "Q q q
  // Q" leaves one stray restore and one open state.
  void Read(const Object& holder, const Object& resources, State state) {
    std::vector<State> saved;
    size_t unknown_saved = 0;
    int stray_restores = 0;
    ForEachOperation(holder, [&](const Operation& operation) {
      if (operation.name == "q") {
        if (saved.size() < kMostSavedStates) {
          saved.push_back(state);
        } else {
          // Only counted, so that the matching Q cancels this one instead of taking back an older
          // state that is known.
          ++unknown_saved;
        }
      } else if (operation.name != "Q") {
        Apply(operation, resources, state);
      } else if (unknown_saved > 0) {
        --unknown_saved;
      } else if (!saved.empty()) {
        state = saved.back();
        saved.pop_back();
      } else if (stray_restores < kMostSavedStates) {
        ++stray_restores;
      }
    });
    // The page is the last to get here.
    survey_.open_states = static_cast<int>(saved.size());
    survey_.stray_restores = stray_restores;
  }

 private:
  void Apply(const Operation& operation, const Object& resources, State& state) {
    const std::string& name = operation.name;
    if (name == "cm") {
      const std::vector<double> n = operation.Numbers();
      if (n.size() == 6) state.matrix.concat({n[0], n[1], n[2], n[3], n[4], n[5]});
    } else if (name == "Tr") {
      state.text_is_invisible = operation.Numbers() == std::vector<double>{kInvisibleText};
    } else if (IsOneOf(name, {"Tj", "TJ", "'", "\""})) {
      // Invisible text counts as text too, so a page that was made searchable before is not read
      // again. Only visible text keeps the page from being a plain scan.
      survey_.has_text = true;
      survey_.has_other_marks |= !state.text_is_invisible;
    } else if (IsOneOf(name, {"S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "sh", "BI"})) {
      // Anything painted counts, whatever its colour. An inline image (BI) is among these because
      // it has no name in the resources under which it could be replaced.
      survey_.has_other_marks = true;
    } else if (name == "Do") {
      Draw(resources, operation.NameOperand(), state);
    } else if (IsOneOf(name, {"W", "W*", "gs"})) {
      survey_.has_effects = true;
    }
  }

  // The count of forms runs over the whole page, which also ends forms that draw themselves. A
  // form past the limit, or a name that leads to nothing drawable, counts as another mark, so such
  // a page is never taken for a scan.
  void Draw(const Object& resources, const std::string& name, State state) {
    const Object directory = Get(resources, "/XObject");
    Object drawn = Get(directory, name);
    if (drawn.isImage(false)) {
      const QPDFMatrix& matrix = state.matrix;
      // The lengths of the unit square's sides on the page, which hold for turned images too: a
      // matrix of 0 600 -400 0 gives a width of 600 and a height of 400.
      survey_.images.push_back({drawn, directory, name, std::hypot(matrix.a, matrix.b),
                                std::hypot(matrix.c, matrix.d), matrix});
    } else if (drawn.isFormXObject() && ++forms_ <= kMaxForms) {
      survey_.has_effects = true;
      if (Object matrix = Get(drawn, "/Matrix"); matrix.isMatrix()) {
        state.matrix.concat(matrix.getArrayAsMatrix());
      }
      // A form without resources of its own finds its names in those of the content that draws it.
      Object own = Get(drawn, "/Resources");
      Read(drawn, own.isNull() ? resources : own, state);
    } else {
      survey_.has_other_marks = true;
    }
  }

  PageSurvey& survey_;
  int forms_ = 0;
};

// Anything but a whole number of full turns may turn the page for one program or another.
bool IsTurned(QPDFPageObjectHelper& page) {
  constexpr double kFullTurn = 360;
  Object rotate = page.getAttribute("/Rotate", false);
  // 0, 360 and -720 are not turned; 90 is, and so is a value that is no number.
  return !rotate.isNull() &&
         !(rotate.isNumber() && std::fmod(rotate.getNumericValue(), kFullTurn) == 0);
}

}  // namespace

double PlacedImage::DotsPerInch() const {
  // The lower of the two directions counts: 2480 × 3508 pixels on 595 × 842 points give 300.1
  // across and 299.97 down, so 299.97. Images from Scan() have an area above zero, so neither
  // division is by zero.
  return std::min(IntegerOf(Get(image, "/Width")) / width,
                  IntegerOf(Get(image, "/Height")) / height) *
         kPointsPerInch;
}

const PlacedImage* PageSurvey::Scan() const {
  if (has_other_marks || images.size() != 1) return nullptr;
  // Areas are compared, not positions: on a page of 595 × 842 points, a picture of 500 × 700
  // covers 350,000 of 500,990 and passes. The pointer leads into `images`, so it holds only while
  // that vector is left alone.
  return images[0].width * images[0].height > kLeastShareOfPage * width * height ? &images[0]
                                                                                 : nullptr;
}

PageSurvey SurveyPage(const Object& page) {
  QPDFPageObjectHelper helper(page);
  // Scales the box and the starting matrix alike, so that placements can be compared with the box.
  // Anything below 1 counts as 1.
  const double unit = std::max(1, IntegerOf(Get(page, "/UserUnit")));
  const Object::Rectangle box = helper.getCropBox().getArrayAsRectangle();
  PageSurvey survey{.box = {box.llx * unit, box.lly * unit, box.urx * unit, box.ury * unit},
                    .width = (box.urx - box.llx) * unit,
                    .height = (box.ury - box.lly) * unit,
                    .is_turned = IsTurned(helper)};
  Surveyor(survey).Read(page, helper.getAttribute("/Resources", false), {{unit, 0, 0, unit, 0, 0}});
  return survey;
}

}  // namespace ravelo::pellix
