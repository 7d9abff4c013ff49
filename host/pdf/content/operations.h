// A content stream as a series of operators with their operands, over qpdf's tokenizer.
#pragma once

#include <functional>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFTokenizer.hh>
#include <string>
#include <string_view>
#include <vector>

namespace ravelo::pdfhost {

// The bytes [begin, end) of a content.
struct Span {
  size_t begin, end;
};

struct Operation {
  std::string name;  // An inline image is a single "EI".
  // Numbers, names and strings, also those inside an array or a dictionary.
  std::vector<QPDFTokenizer::Token> operands;
  Span span{};  // From the end of the operation before.

  // Like viewers, these count from the operator: 1 is the last operand. One that is missing or of
  // another type is 0, or empty.
  double Number(size_t from_end) const;
  std::string Name(size_t from_end) const;
  QPDFMatrix Matrix() const;

  bool IsOneOf(std::initializer_list<std::string_view> names) const;
  bool FillsOrStrokes() const { return IsOneOf({"f", "F", "f*"}) || Strokes(); }
  bool Strokes() const { return IsOneOf({"S", "s", "B", "B*", "b", "b*"}); }
  bool ShowsText() const { return IsOneOf({"Tj", "TJ", "'", "\""}); }
  bool BeginsMarkedContent() const { return IsOneOf({"BMC", "BDC"}); }
};

// 0 for a token that is no number.
double NumberOf(const QPDFTokenizer::Token& token);

// Takes any bytes; what is malformed is passed over.
void ForEachOperation(std::string_view content, const std::function<void(const Operation&)>& visit);

// Where the "EI" stands that belongs to the "ID" which ends at that offset; the content's size when
// there is none.
size_t FindEndOfInlineImage(std::string_view content, size_t after_id);

}  // namespace ravelo::pdfhost
