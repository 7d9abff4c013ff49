#include "host/pdf/reading.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFLogger.hh>

#include "host/pdf/errors.h"
#include "platform/files.h"
#include "platform/last_error.h"

namespace ravelo::pdfhost {
namespace {

// How far from either end of a file readers look for its marks.
constexpr off_t kMarkRange = 1024;

std::unique_ptr<QPDF> NewSilentPdf() {
  auto pdf = std::make_unique<QPDF>();
  const auto logger = QPDFLogger::create();
  logger->setWarn(logger->discard());
  logger->setError(logger->discard());
  pdf->setLogger(logger);
  pdf->setSuppressWarnings(true);
  return pdf;
}

bool HasMark(const Descriptor& file, off_t offset, std::string_view mark) {
  std::string bytes(kMarkRange, '\0');
  return pread(file.get(), bytes.data(), bytes.size(), offset) > 0 &&
         bytes.find(mark) != std::string::npos;
}

bool HasEndMark(const Descriptor& file) {
  struct stat status;
  return fstat(file.get(), &status) == 0 &&
         HasMark(file, std::max<off_t>(0, status.st_size - kMarkRange), "%%EOF");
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

// Reads the objects that hold the document together, so that damage shows here and not in a save.
void Load(QPDF& pdf, const Descriptor& file, const std::string& password) {
  FILE* stream = fdopen(fcntl(file.get(), F_DUPFD_CLOEXEC, 0), "rb");
  if (!stream && !FailWithErrno()) ThrowLastError();
  pdf.processFile("PDF", stream, true, password.c_str());

  if (pdf.anyWarnings() && !HasEndMark(file) && HasLostObjects(pdf)) {
    throw Failure(ErrorCode::kDamaged, "the PDF is cut off");
  }
  if (pdf.getAllPages().empty() && pdf.anyWarnings()) {
    throw Failure(ErrorCode::kDamaged, "the PDF is damaged (no page was found)");
  }
}

}  // namespace

Reading ReadPdf(const std::u16string& path, const std::string& password, bool repair) {
  const Descriptor file = OpenForReading(path);
  if (!file) ThrowLastError();

  auto pdf = NewSilentPdf();
  pdf->setAttemptRecovery(repair);
  try {
    Load(*pdf, file, password);
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password) return {};
    if (error.getErrorCode() == qpdf_e_unsupported) return {.foreign_handler = true};
    if (!HasMark(file, 0, "%PDF-")) throw Failure(ErrorCode::kDamaged, "the file is not a PDF");
    if (!HasEndMark(file)) throw Failure(ErrorCode::kDamaged, "the PDF is cut off");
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
