#pragma once

#include <string>
#include <vector>

#include "platform/process.h"

namespace ravelo::pellix {

// Ghostscript in its safe mode, in which the source can touch no file outside $TMPDIR. The source
// is handed over open, as Ghostscript reads wildcards and devices into a name.
inline Command GhostscriptCommand(const std::string& device, const Descriptor& source,
                                  const std::string& output,
                                  const std::vector<std::string>& options) {
  std::vector<std::string> arguments = {"gs",
                                        "-q",
                                        "-dSAFER",
                                        "-dBATCH",
                                        "-dNOPAUSE",
                                        "-sDEVICE=" + device,
                                        "-sOutputFile=" + output};
  arguments.insert(arguments.end(), options.begin(), options.end());
  arguments.insert(arguments.end(), {"-f", "/dev/fd/" + std::to_string(kChannelDescriptor)});
  // Options from the user's environment could lift the safe mode.
  return {.arguments = arguments, .environment = {"GS_OPTIONS="}, .channel = source.get()};
}

}  // namespace ravelo::pellix
