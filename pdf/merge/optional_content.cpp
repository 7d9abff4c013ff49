/*
 * Joins the optional content of source documents in one target and registers new layers there.
 * CopyOCProperties appends a source's groups and default settings to the target's and hands back
 * the source's imported order array. A caller can pair that array with a new layer in a
 * SourceLayer, and AddLayerOcgs then writes the pair into the target's order. Missing dictionaries
 * and arrays are created on the way, so a target without optional content needs no preparation.
 * The layer counter is the only state that lives on between calls.
 */
#include "pdf/merge/optional_content.h"

#include <algorithm>
#include <atomic>
#include <set>

#include "pdf/merge/internal_check.h"

namespace ravelo {
namespace {

std::atomic<uint16_t> LayerCounter;

CosDocument DocumentOf(CosObject object) { return CosDocument(host::CosObjGetDoc(object)); }

// Replaces an entry of another type too, so the answer can be used as a dictionary without a
// further test.
CosObject GetOrCreateDict(CosObject dict, const char* key) {
  InternalCheck(dict.IsDict(), u"CosDict == CosObjGetType(dict)");
  if (!dict.Get(key).IsDict()) dict.Put(key, DocumentOf(dict).NewDict({}, Storage::kIndirect));
  return dict.Get(key);
}

CosObject GetOrCreateArray(CosObject dict, const char* key) {
  InternalCheck(dict.IsDict(), u"CosDict == CosObjGetType(dict)");
  if (!dict.Get(key).IsArray()) dict.Put(key, DocumentOf(dict).NewArray());
  return dict.Get(key);
}

// Each entry is imported into the document of `dest`, so entries of another document may be given.
// The array is created inside the loop, so an empty list adds no key.
void AppendArrayEntries(CosObject dest, const char* key, const std::vector<CosObject>& entries) {
  InternalCheck(dest.IsDict(), u"CosDict == CosObjGetType(dest)");
  for (const CosObject entry : entries) {
    GetOrCreateArray(dest, key).Append(DocumentOf(dest).Import(entry));
  }
}

// Puts the entries in as they are, without an import, so they must belong to the document of
// `dest` already. With C and D before an array of A and B, the new array is C, D, A, B.
void PrependArrayEntries(CosObject dest, const char* key, const std::vector<CosObject>& entries) {
  const CosObject joined = DocumentOf(dest).NewArray();
  for (const CosObject entry : entries) joined.Append(entry);
  for (const CosObject entry : dest.Get(key).Items()) joined.Append(entry);
  dest.Put(key, joined);
}

// Adds a name, or the names in an array, unless the list has them.
void CollectNames(CosObject value, std::vector<std::string>& names) {
  for (const CosObject item : value.IsArray() ? value.Items() : std::vector{value}) {
    if (item.IsName() && std::ranges::count(names, item.NameValue()) == 0) {
      names.push_back(item.NameValue());
    }
  }
}

// Leaves the target's intent alone when the source states none. A target without an intent that
// meets a source with "Design" ends with "Design" and "View".
void MergeIntent(CosObject dest, CosObject source) {
  const CosObject added = source.Get("Intent");
  if (!added.IsName() && !added.IsArray()) return;
  // Without an entry the intent is to view, and under any other the new layers would not switch.
  std::vector<std::string> names;
  CollectNames(dest.Get("Intent"), names);
  CollectNames(added, names);
  const CosDocument document = DocumentOf(dest);
  CollectNames(document.NewName("View"), names);
  // The old names had to be collected before this, as the empty array takes the place of the entry
  // they came from.
  dest.Put("Intent", document.NewArray());
  for (const std::string& name : names) dest.Get("Intent").Append(document.NewName(name.c_str()));
}

// The layers that are off only because that is the base state of their own document.
std::vector<CosObject> OffByBaseState(CosObject properties) {
  // With layers A, B and C, the base state "OFF", B under "ON" and C under "OFF", the answer is A
  // alone: B is on, and C is copied with the "OFF" list anyway.
  const CosObject configuration = properties.Get("D");
  const CosObject state = configuration.Get("BaseState");
  if (!state.IsName() || state.NameValue() != "OFF") return {};
  std::set<ASInt32> listed;
  for (const char* key : {"ON", "OFF"}) {
    for (const CosObject layer : configuration.Get(key).Items()) {
      listed.insert(host::CosObjGetID(layer));
    }
  }
  std::vector<CosObject> layers = properties.Get("OCGs").Items();
  // Groups are indirect objects, so within the source document the object ID tells them apart.
  // These are IDs of the source, so the comparison has to come before an import.
  std::erase_if(layers, [&](CosObject layer) { return listed.contains(host::CosObjGetID(layer)); });
  return layers;
}

}  // namespace

CosObject NewLayerOcg(CosDocument document) {
  // The increment is atomic, so merges on different threads draw different numbers. The counter
  // has 16 bits: after 65535 it wraps to 0, the one value that the check below rejects.
  const int number = ++LayerCounter;
  InternalCheck(number > 0, u"n > 0");
  return document.NewDict({{"Type", document.NewName("OCG")},
                           {"Name", document.NewString("Layer" + std::to_string(number))}},
                          Storage::kIndirect);
}

void MarkFormWithOcg(CosObject form, CosObject layer) {
  const CosDocument document = DocumentOf(form);
  InternalCheck(form.IsStream(), u"CosStream == CosObjGetType(xobj)");
  // The form refers to the layer through a membership dictionary. That names no policy, so the
  // default holds, and the form shows while the layer is on.
  form.Put("OC", document.NewDict({{"OCGs", layer}, {"Type", document.NewName("OCMD")}},
                                  Storage::kIndirect));
}

CosObject CopyOCProperties(CosDocument target, CosDocument source) {
  const CosObject from = source.Root().Get("OCProperties");
  if (!from.IsDict()) return {};
  const CosObject properties = GetOrCreateDict(target.Root(), "OCProperties");
  // The groups are added before the configuration is looked at, so a source without a usable "D"
  // still has its layers listed.
  AppendArrayEntries(properties, "OCGs", from.Get("OCGs").Items());

  const CosObject from_configuration = from.Get("D");
  if (!from_configuration.IsDict()) return {};
  const CosObject configuration = GetOrCreateDict(properties, "D");
  MergeIntent(configuration, from_configuration);
  // "BaseState" is not among these keys, because in the target it would govern the layers of other
  // sources too. The call after the loop writes its effect out as plain "OFF" entries.
  for (const char* key : {"ON", "OFF", "AS", "RBGroups", "Locked"}) {
    AppendArrayEntries(configuration, key, from_configuration.Get(key).Items());
  }
  AppendArrayEntries(configuration, "OFF", OffByBaseState(from));
  const CosObject order = from_configuration.Get("Order");
  return order.IsArray() ? target.Import(order) : CosObject();
}

void AddLayerOcgs(CosDocument document, std::vector<SourceLayer> layers) {
  // The list was taken by value, so the reversal does not reach the caller's copy.
  std::ranges::reverse(layers);
  std::vector<CosObject> newest_first;
  std::vector<CosObject> order;
  for (const auto& [layer, own_order] : layers) {
    newest_first.push_back(layer);
    order.push_back(layer);
    // An array that follows a group in "Order" holds that group's children, so it must come
    // directly after its layer. Layer1 with order X, then Layer2 with none, gives Layer2, Layer1,
    // X.
    if (!own_order.IsNull()) order.push_back(own_order);
  }
  const CosObject properties = GetOrCreateDict(document.Root(), "OCProperties");
  const CosObject configuration = GetOrCreateDict(properties, "D");
  PrependArrayEntries(properties, "OCGs", newest_first);
  PrependArrayEntries(configuration, "ON", newest_first);
  PrependArrayEntries(configuration, "Order", order);
}

}  // namespace ravelo
