#pragma once

#include <string>

namespace ravelo::cli {

// The shipped setting sets, beside the shipped list files.
std::u16string DefaultSetsFile();

// The user's setting sets. On first use they and the files beside them are copied from the shipped
// ones. Throws CommandError when that fails.
std::u16string UserSetsFile();

// The user's destination settings, likewise.
std::u16string UserDestinationFile();

}  // namespace ravelo::cli
