// The office helper: the print component, the shell's "print" verb, and platform/office.h.

#include <algorithm>
#include <cstdlib>

#include "companions/driver/printer_driver.h"
#include "companions/print/confinement.h"
#include "companions/print/containers.h"
#include "companions/print/document_types.h"
#include "companions/print/metafile.h"
#include "companions/print/pdf_export.h"
#include "companions/print/source.h"
#include "platform/files.h"
#include "platform/helper.h"
#include "platform/last_error.h"
#include "platform/machine.h"
#include "platform/text.h"
#include "ravelo/errors.h"

namespace ravelo::office {
namespace {

// It is closed after the answer, while the caller goes on with the result.
std::optional<Document> printed_document;

int Number(const std::string& argument) { return ParseInt(Utf8ToWide(argument)); }

// Reads the last error, so on failure it must be called before anything else sets that error. A
// missing or wrong password gets a code of its own; other failures carry the error's detail as
// text.
Answer Outcome(bool done) {
  if (done) return {kPrintDone};
  if (GetLastError() == DRIVER_E_PASSWORD) return {kPrintNeedsPassword, "it needs a password"};
  return {kPrintRefused, LastError().detail};
}

// Without bytes nothing is written, and the error left by the step that should have made them
// becomes the answer.
Answer Deliver(const std::optional<std::string>& bytes, const std::string& path) {
  return Outcome(bytes && WriteFile(Utf8ToWide(path), *bytes));
}

// The document goes into the global and not into a local, so that it outlives the answer; the
// callback in main releases it.
Answer Print(const std::string& file, const std::string& password, bool use_addin) {
  printed_document = OpenSource(Utf8ToWide(file), password);
  if (!printed_document) return Outcome(false);
  // The add-in's file holds this job's options only until the driver reports the start.
  const AddinOptions addin = use_addin ? ReadAddinOptions() : AddinOptions();
  return Outcome(driver::PrintToDefaultPrinter([&](const driver::OutputSettings& output) {
    return ExportPdf(*printed_document, output, addin);
  }));
}

// Takes the source, the target and the version code. No password is passed on, so a protected
// document ends in kPrintNeedsPassword.
Answer Export(const Request& request) {
  const std::optional<Document> document = OpenSource(Utf8ToWide(request[1]));
  if (!document) return Outcome(false);
  return Deliver(ExportPdf(*document, {.version_code = Number(request[3])}), request[2]);
}

Answer Draw(const Request& request) {
  return Deliver(DrawMetafile(Utf8ToWide(request[1]), Number(request[3]), Number(request[4])),
                 request[2]);
}

// A file that cannot be read is tested as empty bytes. The bool becomes the answer's code, 1 when
// the summary is lacking.
Answer TestSummary(const Request& request) {
  return {LacksSummary(ReadFile(Utf8ToWide(request[1])).value_or(""))};
}

struct Member {
  std::string_view name;
  size_t arguments;
  Answer (*serve)(const Request&);
};

constexpr Member kMembers[] = {
    {"GetSupportFileTypes", 0,
     [](const Request&) {
       return Answer{1, GetSupportFileTypes()};
     }},
    {"PrintFile", 2, [](const Request& r) { return Print(r[1], r[2], false); }},
    {"PrintFileEx", 3, [](const Request& r) { return Print(r[1], r[2], Number(r[3]) != 0); }},
    {"print", 1, [](const Request& r) { return Print(r[1], "", false); }},
    {"ExportPdf", 3, Export},
    {"DrawMetafile", 4, Draw},
    {"LacksSummary", 1, TestSummary},
};

// The size test lets the handlers index the request unchecked: ExportPdf has 3 arguments, so its
// request must hold 4 strings, and request[3] is the last.
Answer Serve(const Request& request) {
  const auto* member = std::ranges::find(kMembers, request.at(0), &Member::name);
  if (member == std::end(kMembers) || request.size() != member->arguments + 1) {
    return {kPrintUnable, "the office helper does not know the request"};
  }
  return member->serve(request);
}

}  // namespace
}  // namespace ravelo::office

int main() {
  // It is given the passwords of documents.
  ravelo::ForbidCoreDumps();
  // This comes before the first request, since LibreOffice starts inside this process with the
  // first document.
  ravelo::office::ForbidNetwork();
  ravelo::ServeRequests(ravelo::office::Serve, [] { ravelo::office::printed_document.reset(); });
  // LibreOffice's threads are still running, so its exit handlers must not.
  std::_Exit(EXIT_SUCCESS);
}
