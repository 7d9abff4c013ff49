// Any bytes are the content of a form, and twice, across the places where the decoder pauses, that
// of a page which may draw the form. Read as it is decoded, the page's content must give the
// operations that it gives when read whole; it is then made gray and surveyed.
#include <fmt/core.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <algorithm>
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

// The decoder hands over its output in blocks of 64 KB, where the reading pauses. Each copy of the
// bytes is laid across one of the first two pauses, with spaces before it, which read fast.
std::string ContentAcrossPauses(const std::string& bytes) {
  constexpr size_t kPause = 64 << 10;
  std::string content;
  for (const size_t pause : {kPause, 2 * kPause}) {
    const size_t start = pause - std::min(pause, bytes.size() / 2);
    if (content.size() < start) content.append(start - content.size(), ' ');
    content += bytes;
  }
  return content;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(data, data + size);
  try {
    ravelo::pellix::Check(bytes, ContentAcrossPauses(bytes));
  } catch (const std::runtime_error&) {
    return 0;  // A refusal is a sound answer.
  }
  return 0;
}
