/*
 * Runs one print job: it checks the default printer, gathers the settings into a ticket, has the
 * pages rendered and counted, and writes the file. Notices go out in a fixed order: start of
 * document, a start and an end for each page, end of document, then finish or abort.
 */
#include "companions/driver/printer_driver.h"

#include <qpdf/QPDF.hh>

#include "companions/driver/notifier.h"
#include "platform/files.h"
#include "platform/last_error.h"
#include "platform/list_files.h"
#include "platform/registry.h"
#include "platform/spooler.h"
#include "platform/text.h"

namespace ravelo::driver {
namespace {

struct Ticket {
  OutputSettings output;
  std::u16string pdf_name;
  Notifier notifier;
};

Ticket ReadTicket() {
  const Registry registry = Registry::Read();
  const auto load = [&](const char16_t* value) {
    return IniFile::Load(registry.GetString(kDriverKey, value));
  };
  const IniFile general = load(u"General");
  const IniFile compression = load(u"Compression");
  const IniFile destination = load(u"Destination");

  // The compression file is a list, and CurrentSelection names the item whose section holds the
  // image quality.
  const int item = compression.GetInt(u"General", u"CurrentSelection", 1);
  const bool names_file = destination.GetInt(u"Destination", u"NamingMode") == kDriverNamesFile;
  return {{general.GetInt(u"General", u"Compatible", kPdf14),
           compression.GetInt(ItemSection(item), u"AutoCompressionRate", kDefaultImageQuality)},
          names_file ? destination.GetString(u"Destination", u"PDFName") : u"",
          Notifier(general)};
}

// The try block spans the whole function, so that whatever qpdf throws on bytes it cannot read
// becomes 0 pages, which PrintPages refuses. Recovery is off so that a damaged PDF fails here
// instead of being repaired.
int CountPages(const std::string& bytes) try {
  QPDF pdf;
  pdf.setAttemptRecovery(false);
  pdf.processMemoryFile("pages", bytes.data(), bytes.size());
  return pdf.getRoot().getKey("/Pages").getKey("/Count").getIntValueAsInt();
} catch (const std::exception&) {
  return 0;
}

bool PrintPages(const Ticket& ticket, const Renderer& render) {
  if (ticket.pdf_name.empty()) return Fail(kInvalidParameter, "the printer was given no file name");
  const std::optional<std::string> pdf = render(ticket.output);
  if (!pdf) return false;
  const int pages = CountPages(*pdf);
  if (pages <= 0) return Fail(kGeneralFailure, "the application printed no page");

  // Pages are reported from 0, so a document of 2 pages gives pages 0 and 1.
  for (int page = 0; page < pages; ++page) {
    if (!ticket.notifier.Send(kStartPageNotice, page) || !ticket.notifier.Send(kEndPageNotice)) {
      return false;
    }
  }
  // If the monitor does not take this notice, nothing is written.
  return ticket.notifier.Send(kEndDocNotice) && WriteFile(ticket.pdf_name, *pdf);
}

}  // namespace

bool PrintToDefaultPrinter(const Renderer& render) {
  if (!EqualsIgnoreCase(GetDefaultPrinterName(), kPrinterName)) {
    return Fail(kGeneralFailure, "the default printer does not make PDF files");
  }
  const Ticket ticket = ReadTicket();
  if (!ticket.notifier.Send(kStartDocNotice)) return false;
  const bool printed = PrintPages(ticket, render);
  // Send stands first so that the abort notice goes out for a failed job too.
  return ticket.notifier.Send(printed ? kFinishNotice : kAbortNotice) && printed;
}

}  // namespace ravelo::driver
