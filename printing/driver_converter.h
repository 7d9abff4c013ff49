// Turns a source file into a PDF by printing it to the PDF printer driver, or, if it is an image,
// by the image converter inside the same frame. Converters of all threads and processes take turns
// at the driver. A call that fails sets the last error (the DRIVER_E family).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pdf/image/image_converter.h"
#include "platform/events.h"
#include "platform/waiting.h"
#include "printing/app_queues.h"
#include "printing/driver_events.h"
#include "printing/driver_ini_files.h"
#include "printing/print_setting.h"
#include "printing/replaced_printer.h"
#include "ravelo/driver.h"

namespace ravelo {

struct CPrintJob;

enum class MonitorKind { kWindow, kPipe, kMailSlot };

// The files from which the driver takes a conversion's settings. The converter adds keys to the
// first two, and makes its own where they are empty.
struct DriverIniFiles {
  std::u16string general;
  std::u16string destination;
  std::u16string compression;
  std::u16string font_embed;
};

struct CDriverConverter {
  // For the owner to set between conversions.
  OfficeOptions office_options;
  // How long a print run may go without a sign of life.
  Duration timeout = std::chrono::minutes(3);
  MonitorKind monitor_kind = MonitorKind::kWindow;

  const std::unique_ptr<const IPrintSetting> print_setting = std::make_unique<TavrinPrintSetting>();
  bool initialized = false;
  bool driver_installed = false;
  NamedEvent write_ini_event;
  NamedEvent set_default_event;
  GeneralPageSetting page_setup;
  int default_image_quality = kDefaultImageQuality;
  AppQueues queues;
  ImageConverterGuard image_converter;

  // Changed only with the set-default event held.
  bool made_driver_default = false;
  ReplacedPrinter replaced_printer;

  std::mutex lock;  // Guards the rest.
  // The print component's list. Asking for it starts a helper, so that waits until it is needed.
  std::optional<std::u16string> supported_types;
  std::vector<CPrintJob*> jobs;
  uint32_t last_job_id = 1;
};

// An initialised converter, or null. It starts no process.
CDriverConverter* CreateDriverConverter();
bool InitDriverConverter(CDriverConverter& converter);
// Gives the user back the default printer that a conversion replaced, or that one of a killed
// process did.
void UninitDriverConverter(CDriverConverter& converter);
// Uninitialises too, and takes null.
void DestroyDriverConverter(CDriverConverter* converter);

struct DriverConverterDestroyer {
  void operator()(CDriverConverter* converter) const { DestroyDriverConverter(converter); }
};
using DriverConverterGuard = std::unique_ptr<CDriverConverter, DriverConverterDestroyer>;

// The extension comes with its point. Any thread may ask.
bool IsExtensionPrintable(CDriverConverter& converter, std::u16string_view extension);
bool IsFilePrintable(CDriverConverter& converter, std::u16string_view path);

// Replaces the destination, or leaves it as it was. An empty destination leaves the name to the
// Destination file. A conversion that is cancelled does not count as failed.
bool ConvertFileByDriver(CDriverConverter& converter, const std::u16string& source,
                         const std::u16string& destination, const DriverIniFiles& ini_files,
                         const DriverEventTable* events);

// Cancels the print job with that id, or the oldest for 0. Any thread may call.
void CancelDriverJob(CDriverConverter& converter, uint32_t job_id);

}  // namespace ravelo
