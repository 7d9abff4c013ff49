#include "pdf/watermark/watermark_layer.h"

#include <algorithm>

namespace ravelo {
namespace {

constexpr Storage kIndirect = Storage::kIndirect;
constexpr const char* kUsageEvents[] = {"View", "Print", "Export"};

CosObject GetOrCreateDict(const CosDocument& cos, CosObject holder, const char* key) {
  if (holder.Get(key).IsNull()) holder.Put(key, cos.NewDict({}, kIndirect));
  return holder.Get(key);
}

CosObject GetOrCreateArray(const CosDocument& cos, CosObject holder, const char* key) {
  if (holder.Get(key).IsNull()) holder.Put(key, cos.NewArray({}, kIndirect));
  return holder.Get(key);
}

// Lets the layer's own /Usage decide whether it shows on this occasion.
void AddUsageApplication(const CosDocument& cos, CosObject applications, const char* event,
                         CosObject ocg) {
  const CosObject name = cos.NewName(event, kIndirect);
  applications.Append(cos.NewDict({{"Event", name},
                                   {"Category", cos.NewArray({name}, kIndirect)},
                                   {"OCGs", cos.NewArray({ocg}, kIndirect)}},
                                  kIndirect));
}

void RemoveLast(CosObject array) {
  if (const int length = array.Length(); length > 0) host::CosArrayRemoveNth(array, length - 1);
}

// A host without CosIntegerValue tells it as a fixed number, which stops at 32767: enough, as the
// identification that is looked for stands at the start.
int64_t StoredLength(CosObject length) {
  if (host::CosIntegerValue.offered()) return length.IntegerValue();
  return host::CosFixedValue(length) / kFixedOne;
}

}  // namespace

// The identification stands at the start of the packet, so this reads no further than the stored
// data's length and a little more: a packet that inflates far is never decoded whole.
bool IsPdfA(const CosDocument& cos) {
  constexpr std::string_view kIdentificationSchema = "http://www.aiim.org/pdfa/ns/id/";
  constexpr int64_t kLengthUnknown = 10240;
  constexpr int64_t kBeyondLength = 4096;
  // A damaged file may claim any length; no real packet is stored in more.
  constexpr int64_t kLongestStored = 32 << 20;
  bool found = false;
  IgnoreHostError([&] {
    const CosObject metadata = cos.Root().Get("Metadata");
    if (!metadata.IsStream()) return;
    const CosObject length = metadata.Get("Length");
    const int64_t stored = length.IsInteger() ? StoredLength(length) : kLengthUnknown;
    const int64_t most = std::clamp<int64_t>(stored, 0, kLongestStored) + kBeyondLength;
    const std::string packet = metadata.StreamBytes(kCosStreamDecoded, most);
    found = packet.find(kIdentificationSchema) < packet.find('\0');
  });
  return found;
}

CosObject CreateWatermarkOcg(const CosDocument& cos, bool background, bool print_on, bool view_on) {
  const auto usage = [&](const char* key, const char* value) {
    return cos.NewDict({{key, cos.NewName(value, kIndirect)}}, kIndirect);
  };
  const CosObject usages = cos.NewDict({{"Export", usage("ExportState", print_on ? "ON" : "OFF")},
                                        {"Print", usage("PrintState", print_on ? "ON" : "OFF")},
                                        {"View", usage("ViewState", view_on ? "ON" : "OFF")},
                                        {"PageElement", usage("Subtype", "FG")}},
                                       kIndirect);
  return cos.NewDict({{"Usage", usages},
                      {"Type", cos.NewName("OCG", kIndirect)},
                      {"Name", cos.NewString(background ? "Background" : "Watermark", kIndirect)}},
                     kIndirect);
}

CosObject CreateWatermarkOcmd(const CosDocument& cos, CosObject ocg) {
  return cos.NewDict({{"OCGs", ocg}, {"Type", cos.NewName("OCMD", kIndirect)}}, kIndirect);
}

void UpdateOCProperties(const CosDocument& cos, CosObject ocg, bool pdf_a) {
  const CosObject properties = GetOrCreateDict(cos, cos.Root(), "OCProperties");
  GetOrCreateArray(cos, properties, "OCGs").Append(ocg);
  const CosObject configuration = GetOrCreateDict(cos, properties, "D");
  GetOrCreateArray(cos, configuration, "ON").Append(ocg);

  // PDF/A wants each configuration named, and allows no usage applications.
  if (pdf_a) return configuration.Put("Name", cos.NewString("Default"));
  const CosObject applications = GetOrCreateArray(cos, configuration, "AS");
  for (const char* event : kUsageEvents) AddUsageApplication(cos, applications, event, ocg);
}

void RemoveWatermarkOcg(const CosDocument& cos, bool pdf_a) {
  const CosObject properties = cos.Root().Get("OCProperties");
  RemoveLast(properties.Get("OCGs"));
  RemoveLast(properties.Get("D").Get("ON"));
  if (pdf_a) return;
  for (size_t i = 0; i < std::size(kUsageEvents); ++i) RemoveLast(properties.Get("D").Get("AS"));
}

}  // namespace ravelo
