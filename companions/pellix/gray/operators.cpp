/*
 * Rewrites the colour operators of content streams so that they set grays, and passes other
 * operations through as they were written. A converter follows the stroke and fill spaces through
 * the content, including saves and restores, because the meaning of a colour's numbers depends on
 * what was selected before. Operations must therefore reach it in order, all through one
 * converter. For whole streams, the output is compressed and compared with the input as it comes,
 * so neither text is held in full.
 */
#include "companions/pellix/gray/operators.h"

#include <algorithm>
#include <cctype>
#include <qpdf/QUtil.hh>
#include <utility>

#include "companions/pellix/gray/images.h"
#include "companions/pellix/pdf/content.h"

namespace ravelo::pellix {
namespace {

constexpr int kDecimals = 4;
// Far deeper than viewers go. Below it, the states that are saved are not known.
constexpr size_t kMostSavedStates = 1 << 16;

class ContentConverter {
 public:
  ContentConverter(const Object& resources, GraySpaces& spaces)
      : resources_(resources), spaces_(spaces) {}

  std::string Convert(const Operation& operation) {
    const std::string& name = operation.name;
    if (name == "q") Save();
    if (name == "Q") Restore();
    if (name == "ID") {
      // The image's entries wait here until the next operation, since its data are needed to
      // convert them. If that is not "EI", both texts are put out unchanged.
      image_entries_ = operation;
      return "";
    }
    if (image_entries_) {
      const Operation entries = *std::exchange(image_entries_, std::nullopt);
      return name == "EI" ? GrayInlineImage(entries, operation, resources_, spaces_)
                          : entries.text + operation.text;
    }

    const bool strokes = !name.empty() && std::isupper(static_cast<unsigned char>(name[0]));
    Space& space = strokes ? state_.stroke : state_.fill;
    const auto is = [&](const char* fill, const char* stroke) {
      return name == (strokes ? stroke : fill);
    };
    if (is("cs", "CS")) return SelectSpace(operation, space);
    if (is("sc", "SC") || is("scn", "SCN")) return SetColor(operation, space, name);
    // Null says that the colour needs no conversion, unlike an empty space, which says that
    // nothing is known.
    if (is("g", "G")) space = nullptr;
    if (is("rg", "RG") || is("k", "K")) {
      space = ModelOfCount(is("k", "K") ? 4 : 3);
      return SetColor(operation, space, strokes ? "G" : "g");
    }
    return operation.text;
  }

 private:
  // The model of the original's current space. A form starts without knowing it.
  using Space = std::optional<const ColorModel*>;
  // Each space has three cases: a model converts the colours that follow, null leaves them alone,
  // and an empty one lets SetColor judge by the count of numbers.
  struct State {
    Space fill;
    Space stroke;
  };

  void Save() {
    if (saved_.size() < kMostSavedStates) {
      saved_.push_back(state_);
    } else {
      ++unknown_saved_;
    }
  }

  void Restore() {
    // States beyond the limit were saved last, so they come back first. After 65,538 saves, the
    // first two restores give unknown spaces and the third a real state.
    if (unknown_saved_ > 0) {
      --unknown_saved_;
      state_ = {};
    } else if (!saved_.empty()) {
      state_ = saved_.back();
      saved_.pop_back();
    }
  }

  std::string SelectSpace(const Operation& operation, Space& current) const {
    const std::string name = operation.NameOperand();
    if (const ColorModel* model = ModelOfSpace(Object::newName(name))) {
      current = model;
      return " /DeviceGray " + operation.name;
    }
    Object space = Get(Get(resources_, "/ColorSpace"), name);
    // A name from the resources stays in the text, because the space behind it is what gets
    // replaced. For a pattern, the numbers belong to the underlying space.
    current = ModelOfSpace(NameOf(At(space, 0)) == "/Pattern" ? At(space, 1) : space);
    if (space.isNull()) current.reset();
    return operation.text;
  }

  static std::string SetColor(const Operation& operation, Space space, const std::string& name) {
    const std::vector<double> numbers = operation.Numbers();
    const ColorModel* model = space.value_or(ModelOfCount(numbers.size()));
    if (!model || numbers.size() < model->components) return operation.text;
    // The last numbers count, as operands stand right before their operator: 9 1 0 0 rg is read as
    // 1 0 0. With too few, the text was kept above.
    const double gray = model->to_gray(&numbers[numbers.size() - model->components]);
    const std::string pattern =
        operation.NameOperand().empty() ? "" : operation.operands.back().getRawValue() + ' ';
    return ' ' + QUtil::double_to_string(gray, kDecimals) + ' ' + pattern + name;
  }

  Object resources_;
  GraySpaces& spaces_;
  State state_;
  std::vector<State> saved_;
  size_t unknown_saved_ = 0;
  std::optional<Operation> image_entries_;
};

// Tells whether two texts that come piece by piece differ. Only the part of one that the other has
// not reached yet is kept.
class Difference {
 public:
  // The pieces need not line up, as an inline image's entries come out only with its data. After
  // "ab" from the first text and "a" from the second, "b" is kept; a further "bc" from the second
  // uses that up and leaves "c" ahead.
  void Add(std::string_view piece, bool to_first) {
    if (differ_) return;
    if (ahead_.empty() || first_ahead_ == to_first) {
      first_ahead_ = to_first;
      ahead_.append(piece);
      return;
    }
    const size_t common = std::min(ahead_.size(), piece.size());
    if (std::string_view(ahead_).substr(0, common) != piece.substr(0, common)) {
      differ_ = true;
      ahead_.clear();
      return;
    }
    ahead_.erase(0, common);
    if (ahead_.empty() && common < piece.size()) Add(piece.substr(common), to_first);
  }

  // This holds only once both texts are complete, when anything left over means that one is
  // longer.
  bool Found() const { return differ_ || !ahead_.empty(); }

 private:
  std::string ahead_;
  bool first_ahead_ = false;
  bool differ_ = false;
};

}  // namespace

std::string GrayContent(std::string_view content, const Object& resources, GraySpaces& spaces) {
  ContentConverter converter(resources, spaces);
  std::string gray;
  gray.reserve(content.size());
  ForEachOperation(content, [&](const Operation& step) { gray += converter.Convert(step); });
  return gray;
}

std::optional<std::string> GrayContentOf(const Object& holder, const Object& resources,
                                         GraySpaces& spaces) {
  ContentConverter converter(resources, spaces);
  Compressor gray;
  Difference difference;
  ForEachOperation(holder, [&](const Operation& step) {
    const std::string text = converter.Convert(step);
    difference.Add(step.text, true);
    difference.Add(text, false);
    gray.Write(text);
  });
  std::string compressed = gray.Finish();
  if (!difference.Found()) return std::nullopt;
  return compressed;
}

}  // namespace ravelo::pellix
