/*
 * Loads the library with the windows on the first call and looks its table up on each one.
 */
#include "ui/window_table.h"

#include "platform/folders.h"
#include "platform/last_error.h"

namespace ravelo {

const WindowTable* Windows() {
  // The load is tried once per process, so a failed one is not repeated.
  static const Module module = Module::Load(InstallFolder() + u"ravelo_windows.so");
  const auto* table = module.Find<const WindowTable>("kWindowTable");
  if (!table) SetLastError(kFileNotFound, "the library with the windows could not be loaded");
  return table;
}

}  // namespace ravelo
