#pragma once

#include <optional>
#include <string>

#include "companions/driver/printer_driver.h"
#include "companions/print/office_suite.h"

namespace ravelo::office {

// What the Word add-in adds to plain printing, as far as LibreOffice's export has it.
struct AddinOptions {
  bool bookmarks = false;
  bool comments = false;
  bool tags = false;
  bool links_to_other_documents = false;
  bool named_destinations = false;
};

// From the user's add-in settings file.
AddinOptions ReadAddinOptions();

// The bytes of the PDF; nothing, with the last error set, on failure.
std::optional<std::string> ExportPdf(const Document& document, const driver::OutputSettings& output,
                                     const AddinOptions& addin = {});

}  // namespace ravelo::office
