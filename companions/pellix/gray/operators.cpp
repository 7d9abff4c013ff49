#include "companions/pellix/gray/operators.h"

#include <cctype>
#include <qpdf/QUtil.hh>
#include <utility>

#include "companions/pellix/gray/images.h"
#include "companions/pellix/pdf/content.h"

namespace ravelo::pellix {
namespace {

constexpr int kDecimals = 4;

class ContentConverter {
 public:
  ContentConverter(const Object& resources, GraySpaces& spaces)
      : resources_(resources), spaces_(spaces) {}

  std::string Convert(const Operation& operation) {
    const std::string& name = operation.name;
    if (name == "q") saved_.push_back(state_);
    if (name == "Q" && !saved_.empty()) {
      state_ = saved_.back();
      saved_.pop_back();
    }
    if (name == "ID") {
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
  struct State {
    Space fill;
    Space stroke;
  };

  std::string SelectSpace(const Operation& operation, Space& current) const {
    const std::string name = operation.NameOperand();
    if (const ColorModel* model = ModelOfSpace(Object::newName(name))) {
      current = model;
      return " /DeviceGray " + operation.name;
    }
    Object space = Get(Get(resources_, "/ColorSpace"), name);
    current = ModelOfSpace(NameOf(At(space, 0)) == "/Pattern" ? At(space, 1) : space);
    if (space.isNull()) current.reset();
    return operation.text;
  }

  static std::string SetColor(const Operation& operation, Space space, const std::string& name) {
    const std::vector<double> numbers = operation.Numbers();
    const ColorModel* model = space.value_or(ModelOfCount(numbers.size()));
    if (!model || numbers.size() < model->components) return operation.text;
    const double gray = model->to_gray(&numbers[numbers.size() - model->components]);
    const std::string pattern =
        operation.NameOperand().empty() ? "" : operation.operands.back().getRawValue() + ' ';
    return ' ' + QUtil::double_to_string(gray, kDecimals) + ' ' + pattern + name;
  }

  Object resources_;
  GraySpaces& spaces_;
  State state_;
  std::vector<State> saved_;
  std::optional<Operation> image_entries_;
};

}  // namespace

std::string GrayContent(const std::string& content, const Object& resources, GraySpaces& spaces) {
  ContentConverter converter(resources, spaces);
  std::string gray;
  gray.reserve(content.size());
  ForEachOperation(content, [&](const Operation& step) { gray += converter.Convert(step); });
  return gray;
}

}  // namespace ravelo::pellix
