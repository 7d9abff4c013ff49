/*
 * Decides which optional content is shown under the document's default configuration. The
 * constructor collects the hidden groups once, and Shows then answers for a single group or for a
 * membership dictionary, which combines several groups by an expression or a policy.
 */
#include "host/pdf/content/layers.h"

#include <algorithm>

namespace ravelo::pdfhost {
namespace {

// An expression may refer to itself.
constexpr int kMostTerms = 256;

// An array of groups, or a single one.
Objects Groups(Object value) {
  Objects groups = value.isArray() ? value.getArrayAsVector() : std::vector{value};
  // Groups are told apart by object number, which a direct dictionary does not have.
  std::erase_if(groups, [](Object group) { return !group.isDictionary() || !group.isIndirect(); });
  return groups;
}

}  // namespace

Layers::Layers(QPDF& pdf) {
  const Object properties = pdf.getRoot().getKey("/OCProperties");
  const Object configuration = Get(properties, "/D");
  if (Get(configuration, "/BaseState").isNameAndEquals("/OFF")) {
    for (const Object& group : Groups(Get(properties, "/OCGs"))) {
      hidden_.insert(group.getObjGen());
    }
  }
  // The order matters: /ON makes exceptions to a base state of /OFF, and a group in both lists
  // ends up hidden.
  for (const Object& group : Groups(Get(configuration, "/ON"))) hidden_.erase(group.getObjGen());
  for (const Object& group : Groups(Get(configuration, "/OFF"))) {
    hidden_.insert(group.getObjGen());
  }

  for (const Object& application : Items(Get(configuration, "/AS"))) {
    if (!Get(application, "/Event").isNameAndEquals("/View") ||
        !Get(application, "/Category").isOrHasName("/View")) {
      continue;
    }
    for (const Object& group : Groups(Get(application, "/OCGs"))) {
      Object state = Get(Get(Get(group, "/Usage"), "/View"), "/ViewState");
      // This runs after the lists, so it hides even a group that /ON names. Any other state leaves
      // the group as it was.
      if (state.isNameAndEquals("/OFF")) hidden_.insert(group.getObjGen());
    }
  }
}

bool Layers::Shows(const Object& layer) const {
  if (!Get(layer, "/Type").isNameAndEquals("/OCMD")) return IsOn(layer);
  // An expression takes precedence over /OCGs and /P.
  if (Object expression = Get(layer, "/VE"); expression.isArray()) {
    int budget = kMostTerms;
    return Evaluate(expression, budget);
  }
  const Objects groups = Groups(Get(layer, "/OCGs"));
  if (groups.empty()) return true;
  const auto on = std::ranges::count_if(groups, [&](const Object& group) { return IsOn(group); });
  Object policy = Get(layer, "/P");
  if (policy.isNameAndEquals("/AllOn")) return on == std::ssize(groups);
  if (policy.isNameAndEquals("/AnyOff")) return on < std::ssize(groups);
  if (policy.isNameAndEquals("/AllOff")) return on == 0;
  // This is the policy when none of the others is named. With 2 of 3 groups on, it shows the
  // content, as does /AnyOff, while /AllOn and /AllOff hide it.
  return on > 0;
}

bool Layers::Evaluate(Object expression, int& budget) const {
  if (!expression.isArray()) return IsOn(expression);
  const int size = expression.getArrayNItems();
  // The budget is shared by the whole recursion, so it bounds the total work as well as the depth.
  // An expression that is too short or comes after the budget is spent counts as shown.
  if (size < 2 || --budget < 0) return true;
  Object operation = expression.getArrayItem(0);
  if (operation.isNameAndEquals("/Not")) return !Evaluate(expression.getArrayItem(1), budget);
  // /Or is settled by the first term that is on, and otherwise the first term that is off settles
  // it. If no term does, the result is the opposite, so /Or with all terms off gives false.
  const bool decisive = operation.isNameAndEquals("/Or");
  for (int i = 1; i < size; ++i) {
    if (Evaluate(expression.getArrayItem(i), budget) == decisive) return decisive;
  }
  return !decisive;
}

}  // namespace ravelo::pdfhost
