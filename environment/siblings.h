// The sibling modules Pellix (ravelo/pellix.h) and Dorvik. Each is loaded on first use, and its
// features are absent when it is missing.
#pragma once

#include <string>

#include "platform/module.h"

namespace ravelo {

Module GetPellixModule();
Module GetDorvikModule();

// Tells Dorvik to terminate and lets go of both modules.
void ReleaseSiblingModules();

// What the calls below return when Pellix or its entry point is missing.
constexpr int kPellixMissing = -1;

// Writes a gray version of a PDF and returns 0. A file that is its own destination is replaced
// whole or not at all.
int ConvertR8FromPdf(const std::u16string& source, const std::u16string& destination);

// Whether one of the driver's switches asks for the "Stationary" hook.
bool IsStationaryWanted();
// Runs that hook; 0 when it is not wanted or not there.
int ApplyStationary(const std::u16string& pdf_path);

}  // namespace ravelo
