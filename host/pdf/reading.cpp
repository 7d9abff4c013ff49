#include "host/pdf/reading.h"

#include <sys/stat.h>

#include <algorithm>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>

#include "host/pdf/errors.h"
#include "host/pdf/file_source.h"
#include "platform/files.h"

namespace ravelo::pdfhost {
namespace {

// How far from either end of a file readers look for its marks.
constexpr size_t kMarkRange = 1024;

std::unique_ptr<QPDF> NewSilentPdf() {
  auto pdf = std::make_unique<QPDF>();
  const auto logger = QPDFLogger::create();
  logger->setWarn(logger->discard());
  logger->setError(logger->discard());
  pdf->setLogger(logger);
  pdf->setSuppressWarnings(true);
  return pdf;
}

bool HasHeader(const FileSource& file) {
  return file.Head(kMarkRange).find("%PDF-") != std::string::npos;
}

// A mark that objects follow is the end of an earlier section.
bool HasEndMark(const FileSource& file) {
  const std::string end = file.Tail(kMarkRange);
  const size_t mark = end.rfind("%%EOF");
  return mark != end.npos && end.find("obj", mark) == end.npos;
}

// A linearized or updated file can be "repaired" without its end. Whatever lay there is then
// referred to but missing, or is a stream without data.
bool HasLostObjects(QPDF& pdf) {
  const auto present = pdf.getXRefTable();
  for (const QPDFObjectHandle& object : pdf.getAllObjects()) {
    if (!present.contains(object.getObjGen())) return true;
  }
  return std::ranges::any_of(pdf.getWarnings(), [](const QPDFExc& warning) {
    const std::string& text = warning.getMessageDetail();
    return text.find("EOF") != text.npos || text.find("unable to recover stream") != text.npos;
  });
}

bool HasLostPages(QPDF& pdf) {
  const auto& pages = pdf.getAllPages();
  if (!pdf.anyWarnings()) return false;
  QPDFObjectHandle count = pdf.getRoot().getKey("/Pages").getKey("/Count");
  return pages.empty() || (count.isInteger() && count.getIntValue() > std::ssize(pages)) ||
         !std::ranges::all_of(pages, [](QPDFObjectHandle page) { return page.isDictionary(); });
}

// Reads the objects that hold the document together, so that damage shows here and not in a save.
void Load(QPDF& pdf, const std::shared_ptr<FileSource>& file, const std::string& password) {
  pdf.processInputSource(file, password.c_str());
  if (pdf.anyWarnings() && !HasEndMark(*file) && HasLostObjects(pdf)) {
    throw Failure(ErrorCode::kDamaged, "the PDF is cut off");
  }
  if (HasLostPages(pdf)) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (pages are missing)");
  }
}

}  // namespace

Reading ReadPdf(const std::u16string& path, const std::string& password, bool repair) {
  Descriptor opened = OpenForReading(path);
  if (!opened) ThrowLastError();
  const auto file = std::make_shared<FileSource>(std::move(opened));

  auto pdf = NewSilentPdf();
  pdf->setAttemptRecovery(repair);
  try {
    Load(*pdf, file, password);
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password) return {};
    if (error.getErrorCode() == qpdf_e_unsupported) return {.foreign_handler = true};
    if (!HasHeader(*file)) throw Failure(ErrorCode::kDamaged, "the file is not a PDF");
    if (!HasEndMark(*file)) throw Failure(ErrorCode::kDamaged, "the PDF is cut off");
    throw;
  }
  return {std::move(pdf)};
}

std::unique_ptr<QPDF> NewEmptyPdf() {
  auto pdf = NewSilentPdf();
  pdf->emptyPDF();
  return pdf;
}

}  // namespace ravelo::pdfhost
