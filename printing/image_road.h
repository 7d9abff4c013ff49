#pragma once

#include <optional>

namespace ravelo {

struct CPrintJob;

// Converts the job's file without printing, with the settings that the driver would have used.
// Nothing when it is no image; otherwise whether it worked, with the last error set if not.
std::optional<bool> ConvertImageDirect(CPrintJob& job);

}  // namespace ravelo
