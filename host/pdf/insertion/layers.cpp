/*
 * Joins the source's layers and the lists of its default configuration to those that the target
 * already has. All copies are made first, and the catalog changes only in the commit step.
 */
#include "host/pdf/insertion/transfer.h"

namespace ravelo::pdfhost {
namespace {

constexpr const char* kListsOfConfiguration[] = {"/Order", "/AS", "/RBGroups", "/Locked"};

// In the target a layer is on unless it is listed as off, whatever the source's base state.
Object HiddenLayers(const Object& properties) {
  const Object configuration = Get(properties, "/D");
  if (!Get(configuration, "/BaseState").isNameAndEquals("/OFF")) return Get(configuration, "/OFF");

  // With /OFF as the base state, all layers but those in /ON are hidden: /OCGs of A, B, C and /ON
  // of B give A and C. Noting the shown layers first makes IsFirst false for them below.
  Visits shown;
  for (const Object& layer : Items(Get(configuration, "/ON"))) shown.IsFirst(layer);
  Objects hidden = Items(Get(properties, "/OCGs"));
  std::erase_if(hidden, [&](const Object& layer) { return !shown.IsFirst(layer); });
  return Object::newArray(hidden);
}

}  // namespace

void BringLayers(Transfer& transfer) {
  const Object properties = transfer.SourceEntry("/OCProperties");
  const Objects layers = transfer.CopyItems(Get(properties, "/OCGs"));
  if (layers.empty()) return;

  // An indirect layer is copied only once, so these lists refer to the same copies as /OCGs.
  std::map<std::string, Objects> lists = {{"/OFF", transfer.CopyItems(HiddenLayers(properties))}};
  for (const char* key : kListsOfConfiguration) {
    lists[key] = transfer.CopyItems(Get(Get(properties, "/D"), key));
  }
  transfer.OnCommit([catalog = transfer.target_catalog(), layers, lists] {
    const Object joined = Subdictionary(catalog, "/OCProperties");
    Append(joined, "/OCGs", layers);
    for (const auto& [key, items] : lists) Append(Subdictionary(joined, "/D"), key, items);
  });
}

}  // namespace ravelo::pdfhost
