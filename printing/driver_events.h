#pragma once

#include <cstdint>

#include "pdf/document/open.h"

namespace ravelo {

// How a conversion reports to its caller. Any procedure may be null. The two about passwords are
// called on the print thread, the others on the thread of the monitor.
struct DriverEventTable {
  uint32_t size = sizeof(DriverEventTable);  // A table of another size is not used.
  void* context = nullptr;
  void (*StartDoc)(void* context, uint32_t job_id, const char16_t* source) = nullptr;
  void (*StartPage)(void* context, uint32_t job_id, int page) = nullptr;  // From 0.
  void (*EndPage)(void* context, uint32_t job_id) = nullptr;
  void (*Finish)(void* context, uint32_t job_id) = nullptr;
  void (*Abort)(void* context, uint32_t job_id) = nullptr;
  Password (*GetPassword)(void* context, const char16_t* document) = nullptr;
  void (*PasswordFailed)(void* context, const char16_t* document) = nullptr;
};

}  // namespace ravelo
