/*
 * Manages the life of a converter, from its creation and its named events to giving back the
 * default printer, and cancels jobs from other threads. The `initialized` flag makes both setting
 * up and taking down harmless to repeat.
 */
#include "printing/driver_converter.h"

#include <algorithm>

#include "platform/automation.h"
#include "platform/last_error.h"
#include "platform/spooler.h"
#include "printing/print_job.h"
#include "ravelo/errors.h"

namespace ravelo {
namespace {

void SetDefaultDriverSettings(CDriverConverter& converter) {
  converter.page_setup = {};
  converter.default_image_quality = kDefaultImageQuality;
}

}  // namespace

CDriverConverter* CreateDriverConverter() {
  DriverConverterGuard converter(new (std::nothrow) CDriverConverter);
  if (!converter) {
    SetLastError(kNotEnoughMemory);
    return nullptr;
  }
  const IPrintSetting& setting = *converter->print_setting;
  // A missing printer does not stop the creation; it is only noted in `driver_installed`.
  converter->driver_installed = IsPrinterInstalled(setting.GetPrinterName());
  if (converter->driver_installed && !HasAutomationClass(setting.GetPrintProgID())) {
    SetLastError(DRIVER_E_PRINT_COMPONENT);
  }
  // On failure the guard destroys the converter, and the uninitialising step then does nothing
  // because `initialized` is still false.
  return InitDriverConverter(*converter) ? converter.release() : nullptr;
}

bool InitDriverConverter(CDriverConverter& converter) {
  if (converter.initialized) return true;
  SetDefaultDriverSettings(converter);

  converter.write_ini_event = NamedEvent::Open(converter.print_setting->GetWriteIniEventName());
  converter.set_default_event = NamedEvent::Open(converter.print_setting->GetSetDefaultEventName());
  // Returning before `initialized` is set lets a later call try again from the start.
  if (!converter.write_ini_event || !converter.set_default_event) {
    return Fail(DRIVER_E_CREATE_EVENT, LastError().detail);
  }
  converter.image_converter.reset(CreateImageConverter());
  converter.initialized = true;
  return true;
}

void UninitDriverConverter(CDriverConverter& converter) {
  if (!std::exchange(converter.initialized, false)) return;
  // Skipped unless a conversion changed the default printer, so an unused converter leaves the
  // user's choice alone.
  if (std::exchange(converter.made_driver_default, false)) {
    // Another converter's document may be on its way to the default printer.
    EventHold turn;
    // The turn lasts to the end of this block, so it covers both steps that put a printer back.
    turn.Take(converter.set_default_event);
    converter.replaced_printer.PutBack();
    PutBackAbandonedPrinter(converter.print_setting->GetPrinterName());
  }
  converter.image_converter.reset();
}

void DestroyDriverConverter(CDriverConverter* converter) {
  if (converter) UninitDriverConverter(*converter);
  delete converter;
}

void CancelDriverJob(CDriverConverter& converter, uint32_t job_id) {
  // Held until the event is set, so that the list cannot change between finding the job and
  // cancelling it.
  const std::lock_guard lock(converter.lock);
  const auto job = std::ranges::find_if(
      converter.jobs, [&](const CPrintJob* each) { return job_id == 0 || each->id == job_id; });
  // Only signals the job and does not wait for it to stop. An id that is not in the list is
  // ignored.
  if (job != converter.jobs.end()) (*job)->cancelled.Set();
}

}  // namespace ravelo
