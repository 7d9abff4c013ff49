// Pointing the driver at a print job's settings, from the start of a run to the start of its
// document. The job holds the driver's write-ini event for that time.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace ravelo {

struct CPrintJob;

// What there is to undo. The paths are narrow, so that a signal handler can use them.
struct Redirection {
  std::atomic<bool> active;
  RegistryOverride values;
  std::vector<std::string> own_ini_files;
  std::string addin_file;
  std::string addin_backup;
};

// Completes the job's ini files and makes the driver's registry values name them. Until they are
// restored, a signal that ends the process restores them first. Failure sets the last error.
bool WriteDriverSettings(CPrintJob& job);

// Undoes that, if it is not undone yet, and gives the write-ini event back. Safe in a signal
// handler.
void RestoreDriverSettings(CPrintJob& job);

}  // namespace ravelo
