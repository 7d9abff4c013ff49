/*
 * Calls optional entry points of two sibling modules, looked up by name on each call, so an absent
 * one leads to a fallback result. Two process-wide holders keep the modules between calls. Each
 * function also holds its own Module during the call, so a release on another thread does not
 * unload running code.
 */
#include "environment/siblings.h"

#include <optional>

#include "environment/driver_key.h"
#include "environment/installation.h"
#include "environment/module_holder.h"
#include "environment/temp_names.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/registry.h"
#include "platform/scoped_path.h"
#include "platform/text.h"
#include "ravelo/pellix.h"

namespace ravelo {
namespace {

constinit ModuleHolder pellix_holder(GetPellixPath);
constinit ModuleHolder dorvik_holder([] { return LocateModule(u"Dorvik.so"); });

// Mode 0 is a wanted mode, so "none wanted" needs an empty optional, not a zero. With both
// switches at 1, the first wins and the result is 0.
std::optional<int> StationaryMode() {
  const Registry registry = Registry::Read();
  if (registry.GetInt(kDriverKey, u"Stationary") == 1) return 0;
  if (registry.GetInt(kDriverKey, u"PostProc1") == 1) return 1;
  return std::nullopt;
}

}  // namespace

Module GetPellixModule() { return pellix_holder.Get(); }

Module GetDorvikModule() {
  // Unlike Pellix, a missing Dorvik is looked for again each time.
  Module dorvik = dorvik_holder.Get();
  if (!dorvik) dorvik_holder.Release();
  return dorvik;
}

void ReleaseSiblingModules() {
  pellix_holder.Release();
  const Module dorvik = dorvik_holder.Release();
  // Release loads nothing, so a Dorvik that is not held is not loaded just to be terminated.
  if (auto* terminate = dorvik.Find<void()>("DMSTerminate")) terminate();
}

int ConvertR8FromPdf(const std::u16string& source, const std::u16string& destination) {
  const Module pellix = GetPellixModule();
  auto* convert = pellix.Find<R8FromPDFConvertProc>("R8FromPDFConvert");
  if (!convert) {
    SetLastError(kGeneralFailure, "Pellix does not offer a gray pass");
    return kPellixMissing;
  }
  const auto convert_to = [&](const std::u16string& path) {
    return convert(kPellixToGray, WideToUtf8(source).c_str(), WideToUtf8(path).c_str(), 0);
  };
  if (!IsSameFile(source, destination)) return convert_to(destination);

  // Pellix would otherwise write to the file it reads. The draft is copied back only after a
  // result of 0, so a failed conversion leaves the destination alone.
  const ScopedPath gray(MakeTempFileName(u"R8FromPDF", u".pdf"));
  if (!gray) return -1;
  if (const int result = convert_to(gray.path()); result != 0) return result;
  return CopyFile(gray.path(), destination) ? 0 : -1;
}

bool IsStationaryWanted() { return StationaryMode().has_value(); }

int ApplyStationary(const std::u16string& pdf_path) {
  const Module pellix = GetPellixModule();
  auto* stationary = pellix.Find<StationaryProc>("Stationary");
  const std::optional<int> mode = stationary ? StationaryMode() : std::nullopt;
  return mode ? stationary(*mode, pdf_path.c_str(), u"", 0, 0, 0) : 0;
}

}  // namespace ravelo
