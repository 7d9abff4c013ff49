// Any bytes are the content of a form, and repeated so that the decoder pauses in them twice, that
// of a page which may draw the form. Read as it is decoded, the page's content must give the
// operations that it gives when read whole; it is then made gray and surveyed.
#include <fmt/core.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "companions/pellix/gray/operators.h"
#include "companions/pellix/pdf/content.h"
#include "companions/pellix/scan/page_survey.h"

namespace ravelo::pellix {
namespace {

constexpr char kResources[] = R"(<< /XObject << /Form {} >>
  /ColorSpace << /Cal [/CalRGB << /WhitePoint [0.9505 1 1.089] >>] /Spot [/Separation /Ink
    /DeviceCMYK << /FunctionType 2 /Domain [0 1] /N 1 /C1 [0 1 0 0] >>] >> >>)";

std::vector<Operation> Operations(const std::function<void(const OperationVisitor&)>& read) {
  std::vector<Operation> operations;
  read([&](const Operation& operation) { operations.push_back(operation); });
  return operations;
}

bool Same(const std::vector<Operation>& one, const std::vector<Operation>& other) {
  if (one.size() != other.size()) return false;
  for (size_t i = 0; i < one.size(); ++i) {
    if (one[i].name != other[i].name || one[i].text != other[i].text ||
        one[i].operands.size() != other[i].operands.size()) {
      return false;
    }
  }
  return true;
}

void Check(const std::string& form_content, const std::string& content) {
  QPDF pdf;
  pdf.emptyPDF();
  pdf.setSuppressWarnings(true);
  Object form = pdf.makeIndirectObject(pdf.newStream());
  form.replaceDict(Object::parse("<< /Type /XObject /Subtype /Form /BBox [0 0 9 9] >>"));
  SetData(form, form_content);
  Object page = pdf.makeIndirectObject(
      Object::parse(&pdf, fmt::format("<< /Type /Page /MediaBox [0 0 200 200] /Resources {} >>",
                                      fmt::format(kResources, form.unparse()))));
  Object stream = pdf.newStream();
  SetData(stream, content);
  page.replaceKey("/Contents", stream);
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
  page = pdf.getAllPages().at(0);

  const auto read =
      Operations([&](const OperationVisitor& visit) { ForEachOperation(page, visit); });
  const auto whole =
      Operations([&](const OperationVisitor& visit) { ForEachOperation(content + '\n', visit); });
  if (!Same(read, whole)) std::abort();

  GraySpaces spaces(pdf);
  GrayContentOf(page, Get(page, "/Resources"), spaces);
  SurveyPage(page);
}

}  // namespace
}  // namespace ravelo::pellix

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr size_t kLeastContent = 130 << 10;
  const std::string bytes(data, data + size);
  std::string content = bytes;
  while (size > 0 && content.size() < kLeastContent) content += bytes;
  try {
    ravelo::pellix::Check(bytes, content);
  } catch (const std::runtime_error&) {
    return 0;  // A refusal is a sound answer.
  }
  return 0;
}
