// What stands behind the opaque handles of texts, paths, files, read streams and pages.
#pragma once

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <string>

#include "platform/descriptor.h"
#include "ravelo/host/core.h"

namespace ravelo::pdfhost {
class Document;
}

struct ASTextRec {
  std::u16string text;
};

struct ASFileSysRec {};

struct ASPathNameRec {
  std::u16string path;
};

struct ASFileRec {
  std::u16string path;
  ravelo::Descriptor descriptor;
};

struct ASStmRec {
  virtual ~ASStmRec() = default;
  // Fewer bytes than asked for come only at the end.
  virtual size_t Read(char* buffer, size_t size) = 0;
  // Writes all that is left, without finishing the pipeline.
  virtual void Drain(Pipeline& out);
  // Writes all that is left, compressed.
  virtual void DrainDeflated(Pipeline& out);
};

struct PDPageRec {
  ravelo::pdfhost::Document& document;
  QPDFObjectHandle object;
};
