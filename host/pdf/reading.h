#pragma once

#include <memory>
#include <qpdf/QPDF.hh>
#include <string>

namespace ravelo::pdfhost {

struct Reading {
  // Null when the file is encrypted, and the password or its security handler is not ours.
  std::unique_ptr<QPDF> pdf;
  bool foreign_handler = false;
};

// Opens a PDF file with one password. Throws for a file that cannot be read, is no PDF, or is
// damaged so that a repair would lose part of it.
Reading ReadPdf(const std::u16string& path, const std::string& password, bool repair);

std::unique_ptr<QPDF> NewEmptyPdf();

}  // namespace ravelo::pdfhost
