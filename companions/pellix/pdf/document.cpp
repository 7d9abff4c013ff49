/*
 * Opens a PDF with qpdf, lets the caller change it and writes it to kResultName. If it is
 * encrypted, the result is opened again and the digest of its first page compared with the
 * original's, so that a result that no longer decrypts alike ends in an error.
 */
#include "companions/pellix/pdf/document.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>
#include <stdexcept>

#include "companions/pellix/common/helper.h"
#include "companions/pellix/pdf/content.h"

namespace ravelo::pellix {
namespace {

// A faulty encryption dictionary that can still be read may not survive being written again.
void CheckDecrypts(QPDF& original) {
  QPDF result;
  result.setSuppressWarnings(true);
  result.processFile(kResultName);
  if (ContentDigest(result.getAllPages().at(0)) != ContentDigest(original.getAllPages().at(0))) {
    throw std::runtime_error("the PDF is damaged: its encryption cannot be kept");
  }
}

}  // namespace

void RewritePdf(const std::string& source, const std::function<bool(QPDF&)>& change) {
  try {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processFile(source.c_str());
    if (pdf.getAllPages().empty()) throw std::runtime_error("the PDF has no pages");
    // No result file is written then, which tells a caller that nothing was changed.
    if (!change(pdf)) return;
    SavePdf(pdf, kResultName);
    if (pdf.isEncrypted()) CheckDecrypts(pdf);
  } catch (const QPDFExc& error) {
    if (error.getErrorCode() == qpdf_e_password) {
      throw std::runtime_error("the PDF is protected by a password");
    }
    throw std::runtime_error("the PDF is damaged: " + error.getMessageDetail());
  }
}

void SavePdf(QPDF& pdf, const std::string& path) {
  QPDFWriter writer(pdf, path.c_str());
  // Streams that were not replaced are copied as they are stored, without being decoded and
  // compressed anew.
  writer.setStreamDataMode(qpdf_s_preserve);
  writer.write();
}

}  // namespace ravelo::pellix
