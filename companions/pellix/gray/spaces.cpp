/*
 * Finds a gray counterpart for a colour space, or a gray view of data that keep their original
 * components. Device-like spaces become DeviceGray, while palettes, inks and patterns keep their
 * structure, so that indexes and tints in content still fit. A space that cannot be converted
 * comes back unchanged. Results are kept, so that spaces used in many places share one new object.
 */
#include "companions/pellix/gray/spaces.h"

#include <fmt/core.h>

#include <climits>

#include "companions/pellix/gray/functions.h"

namespace ravelo::pellix {
namespace {

// A pattern's space may hold a palette of inks; anything deeper is a loop.
constexpr int kMaxDepth = 3;
// What the most colours of a palette take.
constexpr size_t kMostPaletteSize = 256 * 4;

Object DeviceGray() { return Object::newName("/DeviceGray"); }

Object GrayPalette(const ColorModel& model, const Object& space) {
  Object table = At(space, 3);
  const std::string colors =
      table.isString() ? table.getStringValue() : Decode(table, kMostPaletteSize).value_or("");
  std::optional<std::string> grays =
      GraySamples(model, {colors, colors.size() / model.components, 1, CHAR_BIT, model.Ranges()});
  if (!grays) return space;
  // The table must have one byte for each index: a highest index of 3 gives 4 bytes. Missing
  // colours are filled with 0, which is black, and surplus ones are cut off.
  grays->resize(static_cast<uint8_t>(IntegerOf(At(space, 2))) + 1);
  return Object::newArray({At(space, 0), DeviceGray(), At(space, 2), Object::newString(*grays)});
}

// A device that has an ink of this name would print with it, whatever the tint function says.
Object GrayInkName(const Object& ink) {
  const std::string name = NameOf(ink);
  if (name == "/None" || name == "/All" || name == "/Black") return ink;
  // The prefix keeps different inks different: /Spot becomes /GrayOfSpot.
  return Object::newName("/GrayOf" + name.substr(name.empty() ? 0 : 1));
}

Object GrayInks(const Object& space) {
  const ColorModel* model = ModelOfSpace(At(space, 2));
  Object tint = model ? GrayFunction(*model, At(space, 3)) : Object::newNull();
  if (tint.isNull()) return space;

  Object inks = At(space, 1);
  Object names = inks.isArray() ? Object::newArray() : GrayInkName(inks);
  if (inks.isArray()) {
    for (const Object& ink : inks.aitems()) names.appendItem(GrayInkName(ink));
  }
  return Object::newArray({At(space, 0), names, DeviceGray(), tint});
}

}  // namespace

Object GraySpaces::Counterpart(const Object& space, int depth) {
  if (ModelOfSpace(space)) return DeviceGray();
  // A space that refers to itself ends here: depths up to 3 are converted, and at 4 the space is
  // returned as it is.
  if (depth > kMaxDepth) return space;
  if (!space.isIndirect()) return Convert(space, depth);
  if (!counterparts_.contains(space.getObjGen())) {
    Object gray = Convert(space, depth);
    // A space that could not be converted is still indirect and is kept as its own counterpart, so
    // it is not tried again.
    counterparts_[space.getObjGen()] = gray.isIndirect() ? gray : pdf_.makeIndirectObject(gray);
  }
  return counterparts_[space.getObjGen()];
}

Object GraySpaces::Convert(Object space, int depth) {
  const std::string family = NameOf(At(space, 0));
  if (family == "/Separation" || family == "/DeviceN") return GrayInks(space);

  const bool is_palette = family == "/Indexed" || family == "/I";
  Object base = At(space, 1);
  if (base.isNull() || !(is_palette || family == "/Pattern")) return space;
  if (const ColorModel* model = ModelOfSpace(base); model && is_palette) {
    return GrayPalette(*model, space);
  }
  Object gray = space.shallowCopy();
  // The change is made in a copy because content is read against the original. Palette entries or
  // tints stay valid, as the new base takes the same number of components.
  gray.setArrayItem(1, Counterpart(base, depth + 1));
  return gray;
}

// The view treats each component as an ink, and its tint program works out the gray. For three
// components a b c, the first roll gives b c a, the top is multiplied by the first maximum, and
// the second roll restores the order for the calculator code. Views are kept by the model's
// address, so a model must stay in one place.
Object GraySpaces::ViewOf(const ColorModel& model) {
  if (!views_.contains(&model)) {
    std::string inks;
    std::string domain;
    for (size_t i = 0; i < model.components; ++i) {
      inks += fmt::format("/GrayOfComponent{}Of{}", i + 1, model.components);
      domain += " 0 1";
    }
    // An ink runs from 0 to 1, so the first is stretched to the model's range.
    Object tint = NewStream(pdf_, fmt::format("/FunctionType 4/Domain[{}]/Range[0 1]", domain),
                            fmt::format("{{{0} -1 roll {1} mul {0} 1 roll {2}}}", model.components,
                                        model.first_maximum, model.calculator));
    views_[&model] = pdf_.makeIndirectObject(
        Object::parse(&pdf_, fmt::format("[/DeviceN[{}]/DeviceGray {}]", inks, tint.unparse())));
  }
  return views_[&model];
}

}  // namespace ravelo::pellix
