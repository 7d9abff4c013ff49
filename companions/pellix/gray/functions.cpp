/*
 * Rewrites a PDF function that gives a colour into one that gives its gray for the same inputs.
 * The function is copied first, and the step for its type then changes samples, end colours,
 * pieces or program code in that copy, so the original stays usable for whatever else refers to
 * it. Stitched functions send each piece through the same entry and share one budget. A failure at
 * any depth makes the whole result null.
 */
#include "companions/pellix/gray/functions.h"

#include <climits>
#include <cmath>

namespace ravelo::pellix {
namespace {

enum FunctionType { kSampled = 0, kExponential = 2, kStitching = 3, kCalculator = 4 };

// Far more than the tables and small programs that functions are.
constexpr double kMostSamplesSize = 64 << 20;
constexpr size_t kMostProgramSize = 1 << 20;

// A function's outputs are blends of the colours in it, so it is enough to make those gray. Each
// step below changes `gray`, which starts as a copy of the function, and says whether it could.
class FunctionConverter {
 public:
  explicit FunctionConverter(const ColorModel& model) : model_(model) {}

  Object Convert(Object function) {
    // Nested pieces draw on the same budget, which ends loops: the first 2000 functions pass, the
    // next gives null.
    if (!Get(function, "/FunctionType").isInteger() || --budget_ < 0) return Object::newNull();
    Object gray = function.isStream() ? function.copyStream() : function.shallowCopy();
    Object entries = gray.isStream() ? gray.getDict() : gray;
    bool converted = false;
    switch (IntegerOf(Get(function, "/FunctionType"))) {
      case kSampled:
        converted = ConvertSamples(gray);
        break;
      case kExponential:
        converted = ConvertEnds(entries);
        break;
      case kStitching:
        converted = ConvertPieces(entries);
        break;
      case kCalculator:
        converted = ConvertProgram(gray);
        break;
    }
    // This must follow the steps above, since samples without a /Decode are read by the old
    // /Range.
    entries.replaceKey("/Range", NewNumbers({0, 1}));
    return converted ? gray : Object::newNull();
  }

 private:
  bool ConvertSamples(Object gray) const {
    double count = 1;
    for (const double size : NumbersOf(Get(gray, "/Size"))) count *= size;
    const int bits = IntegerOf(Get(gray, "/BitsPerSample"));
    // Samples run on without padding, so the table is passed below as a single row: 3 RGB colours
    // of 4 bits are 36 bits, or 5 bytes.
    const double size = std::ceil(count * static_cast<double>(model_.components * bits) / CHAR_BIT);
    if (!(count >= 1 && count <= INT_MAX) || bits < 1 || !(size <= kMostSamplesSize)) return false;
    const std::optional<std::string> data = Decode(gray, static_cast<size_t>(size));
    if (!data) return false;
    const Object ranges = Get(gray, Get(gray, "/Decode").isArray() ? "/Decode" : "/Range");
    const std::optional<std::string> grays =
        GraySamples(model_, {*data, static_cast<size_t>(count), 1, bits, NumbersOf(ranges)});
    if (!grays) return false;
    SetData(gray, *grays);
    gray.getDict().replaceKey("/BitsPerSample", Object::newInteger(CHAR_BIT));
    gray.getDict().removeKey("/Decode");
    return true;
  }

  bool ConvertEnds(Object gray) const {
    for (const char* end : {"/C0", "/C1"}) {
      const std::vector<double> color = NumbersOf(Get(gray, end));
      // The first end may already be changed when the second fails, but Convert then drops the
      // copy.
      if (color.size() != model_.components) return false;
      gray.replaceKey(end, NewNumbers({model_.to_gray(color.data())}));
    }
    return true;
  }

  bool ConvertPieces(Object gray) {
    Object pieces = Object::newArray();
    for (const Object& piece : Get(gray, "/Functions").wrapInArray().getArrayAsVector()) {
      if (pieces.appendItemAndGetNew(Convert(piece)).isNull()) return false;
    }
    gray.replaceKey("/Functions", pieces);
    return true;
  }

  bool ConvertProgram(const Object& gray) const {
    std::string program = Decode(gray, kMostProgramSize + 1).value_or("");
    const size_t end = program.rfind('}');
    if (end == std::string::npos || program.size() > kMostProgramSize) return false;
    // The added code picks up the colour that the program leaves on the stack, so it goes just
    // before the last brace.
    SetData(gray, program.insert(end, std::string("\n") + model_.calculator));
    return true;
  }

  const ColorModel& model_;
  // A function may be stitched together from itself.
  int budget_ = 2000;
};

}  // namespace

Object GrayFunction(const ColorModel& model, const Object& function) {
  return FunctionConverter(model).Convert(function);
}

}  // namespace ravelo::pellix
